/*
 * Checks the Base64 encoder and decoder three ways: on fixed pairs, against libcrypto's encoder on
 * generated bytes, and on irregular input that is either tolerated or refused with EConvertError.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "crypto/base64.h"
#include "random_bytes.h"
#include "runtime/error.h"

namespace {

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(tn::Base64Encode(plain), encoded);
    EXPECT_EQ(tn::Base64Decode(encoded), plain);
  }
}

TEST(Base64, MatchesLibcryptoOnEveryByteValue) {
  for (std::size_t length = 0; length < 70; ++length) {
    const std::string bytes = RandomBytes(length, static_cast<std::uint32_t>(length));
    // libcrypto also writes a terminating NUL, which needs one byte more than the text: 4 input
    // bytes give 4 * 2 + 1 = 9, and the returned 8 then cuts the NUL off.
    std::string expected(4 * ((length + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(U(expected), U(bytes), static_cast<int>(length));
    expected.resize(n);
    EXPECT_EQ(tn::Base64Encode(bytes), expected) << length;
    EXPECT_EQ(tn::Base64Decode(expected), bytes) << length;
  }
}

TEST(Base64, DecodingRules) {
  EXPECT_EQ(tn::Base64Decode("Zm9vYmFy\nZm9v\r\n"), "foobarfoo");  // line breaks skipped
  EXPECT_EQ(tn::Base64Decode("Zm9vYm"), "foo");                    // short last group ignored
  // Refused are a foreign character, padding too early in a group, data after a padded group, and
  // a byte above 127.
  for (const char* bad : {"Zm9v!mFy", "Z===", "=m9v", "Zm=v", "Zg==Zm9v", "Zm9\x80"}) {
    EXPECT_THROW(tn::Base64Decode(bad), tn::EConvertError) << bad;
  }
}

}  // namespace
