// The reference side of the export benchmark: what "openssl enc -d | xmllint --noout"
// would do if openssl's command line could take the container's 256-bit Blowfish key
// (it keys Blowfish with 128 bits only). libcrypto decrypts test1.crp of the current
// directory, key SHA-256(salt + TNPAD_PASSPHRASE), in place in one buffer, and libxml2
// parses the text and releases its tree, as xmllint --noout does. Exit status 0 when the
// text parsed.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/blowfish.h>
#include <openssl/sha.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

int main() {
  const char* passphrase = std::getenv("TNPAD_PASSPHRASE");
  if (!passphrase) return 2;
  std::ifstream in("test1.crp", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 16) return 3;
  const std::string material = bytes.substr(0, 8) + passphrase;
  unsigned char digest[32], vector[8];
  SHA256(reinterpret_cast<const unsigned char*>(material.data()), material.size(), digest);
  BF_KEY schedule;
  BF_set_key(&schedule, sizeof digest, digest);
  std::memcpy(vector, bytes.data() + 8, 8);
  auto* text = reinterpret_cast<unsigned char*>(bytes.data()) + 16;
  const std::size_t size = bytes.size() - 16, whole = size / 8 * 8;
  if (whole) BF_cbc_encrypt(text, text, static_cast<long>(whole), &schedule, vector, BF_DECRYPT);
  if (whole < size) {
    unsigned char key[8];
    BF_ecb_encrypt(vector, key, &schedule, BF_ENCRYPT);
    for (std::size_t i = whole; i < size; ++i) text[i] ^= key[i - whole];
  }
  xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(text), static_cast<int>(size), "-", nullptr,
                                XML_PARSE_COMPACT | XML_PARSE_BIG_LINES);
  if (!doc) return 1;
  xmlFreeDoc(doc);
  return 0;
}
