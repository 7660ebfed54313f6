/*
 * Reads and writes the strong container, a fixed header followed by XChaCha20-Poly1305 ciphertext
 * and its tag, and tells the key ring formats apart by their first bytes. The header carries the
 * derivation parameters, from which the key cache supplies the key. It is also authenticated as
 * associated data, so a changed header makes opening fail just as changed ciphertext does.
 */
#include "storage/strong_format.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

#include "runtime/system.h"
#include "storage/key_cache.h"

namespace tn {
namespace {

// sizeof counts the terminating zero too, hence the - 1 where this is compared: 5 bytes, not 6.
constexpr char kXmlHead[] = "<?xml";

// Lowest byte first on any processor: 0x00010203 is stored as 03 02 01 00.
void PutU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

// Layout: magic from 0, version at 8, derivation at 9, passes at 10, memory at 14, salt at 18,
// nonce from 34 to 57. ReadStrongHeader uses the same offsets, and both must change together.
std::array<std::uint8_t, kStrongHeaderSize> EncodeHeader(const StrongHeader& header) {
  std::array<std::uint8_t, kStrongHeaderSize> bytes{};
  std::copy(kStrongMagic.begin(), kStrongMagic.end(), bytes.begin());
  bytes[8] = header.version;
  bytes[9] = header.params.kdf;
  PutU32(&bytes[10], header.params.opsLimit);
  PutU32(&bytes[14], header.params.memoryKiB);
  std::copy(header.params.salt.begin(), header.params.salt.end(), bytes.begin() + 18);
  std::copy(header.nonce.begin(), header.nonce.end(), bytes.begin() + 34);
  return bytes;
}

[[noreturn]] void Damaged() { throw EStrongFormatError(kStrongDamagedText); }

}  // namespace

// When reading, these values come from a header not authenticated yet, since that takes the key.
// The limits bound the time and memory a file can ask for.
void CheckStrongKdfParams(const StrongKdfParams& params) {
  if (params.kdf != kStrongKdfArgon2id)
    throw EStrongFormatError("The key ring file names a key derivation this program does not know (" +
                             std::to_string(params.kdf) + "); it may come from a newer tnpad, or be damaged");
  if (params.opsLimit < kStrongMinOps || params.opsLimit > kStrongMaxOps)
    throw EStrongFormatError("The key ring file asks for " + std::to_string(params.opsLimit) +
                             " passes of key derivation; only " + std::to_string(kStrongMinOps) + " to " +
                             std::to_string(kStrongMaxOps) + " are accepted, so the file is refused");
  if (params.memoryKiB < kStrongMinMemoryKiB || params.memoryKiB > kStrongMaxMemoryKiB)
    throw EStrongFormatError("The key ring file asks for " + std::to_string(params.memoryKiB) +
                             " KiB of memory for key derivation; only 16 MiB to 4 GiB are accepted, so the "
                             "file is refused");
}

// Legacy is the fallback: an empty, short or unknown head ends up there too.
KeyRingFormat FormatOfBytes(const void* head, std::size_t size) {
  if (size >= kStrongMagic.size() && std::memcmp(head, kStrongMagic.data(), kStrongMagic.size()) == 0)
    return KeyRingFormat::Strong;
  if (size >= sizeof kXmlHead - 1 && std::memcmp(head, kXmlHead, sizeof kXmlHead - 1) == 0)
    return KeyRingFormat::Plain;
  return KeyRingFormat::Legacy;
}

KeyRingFormat FormatOfStream(TStream& stream) {
  std::uint8_t head[kStrongMagic.size()];
  const std::int64_t start = stream.Position();
  std::size_t size = 0;
  // Read may give fewer bytes than asked, so it is repeated until the head is full or 0 marks the
  // end. The initial 1 only lets the loop start.
  for (std::size_t n = 1; size < sizeof head && n != 0; size += n)
    n = stream.Read(head + size, sizeof head - size);
  // The caller can go on reading as if nothing had been looked at.
  stream.SetPosition(start);
  return FormatOfBytes(head, size);
}

StrongHeader ReadStrongHeader(TStream& source) {
  std::uint8_t bytes[kStrongHeaderSize];
  std::size_t size = 0;
  for (std::size_t n = 1; size < sizeof bytes && n != 0; size += n)
    n = source.Read(bytes + size, sizeof bytes - size);
  // The magic is judged before the length: a short file without it is of another format, one with
  // it is damaged.
  if (size < kStrongMagic.size() || std::memcmp(bytes, kStrongMagic.data(), kStrongMagic.size()) != 0)
    throw EStrongFormatError("This file is not a key ring of the strong format");
  if (size < sizeof bytes) Damaged();
  StrongHeader header;
  header.version = bytes[8];
  if (header.version != kStrongVersion)
    throw EStrongFormatError(
        "The key ring file is of format version " + std::to_string(header.version) +
        ", which this program does not know; it may come from a newer tnpad, or be damaged");
  header.params.kdf = bytes[9];
  header.params.opsLimit = GetU32(bytes + 10);
  header.params.memoryKiB = GetU32(bytes + 14);
  std::copy(bytes + 18, bytes + 34, header.params.salt.begin());
  std::copy(bytes + 34, bytes + 58, header.nonce.begin());
  // Refused here, before any key is derived from these values.
  CheckStrongKdfParams(header.params);
  return header;
}

void WriteStrongContainer(TKeyCache& keys, TStream& target, const void* text, std::size_t size) {
  StrongHeader header;
  // WriteParams picks a salt if none is set, and KeyFor returns the held key when the parameters
  // match, so repeated saves need no new derivation.
  header.params = keys.WriteParams();
  const std::uint8_t* key = keys.KeyFor(header.params);
  // The key may serve many saves, so each needs a nonce of its own; repeating one under the same
  // key would break the cipher's secrecy.
  RandomBytes(header.nonce.data(), header.nonce.size());
  const auto head = EncodeHeader(header);
  // The ciphertext is as long as the text, with the 16-byte tag behind it: 100 bytes become 116.
  std::string sealed(size + kStrongTagSize, '\0');
  unsigned long long sealedSize = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(sealed.data()), &sealedSize,
                                             static_cast<const unsigned char*>(text), size, head.data(),
                                             head.size(), nullptr, header.nonce.data(), key);
  target.WriteBuffer(head.data(), head.size());
  target.WriteBuffer(sealed.data(), sealedSize);
}

void ReadStrongContainer(TStream& source, TKeyCache& keys, TMemoryStream& plain) {
  plain.Clear();
  const StrongHeader header = ReadStrongHeader(source);
  // Encoding the parsed fields again gives the associated data used when sealing.
  const auto head = EncodeHeader(header);
  // The sealed text is read straight into plain and opened where it lies: the tag is
  // checked before a byte is decrypted, so a refused file leaves no text behind.
  plain.SetSize(static_cast<std::size_t>(std::max<std::int64_t>(source.Size() - source.Position(), 0)));
  std::size_t size = 0;
  for (std::size_t n = 1; size < plain.Bytes().size() && n != 0; size += n)
    n = source.Read(plain.Memory() + size, plain.Bytes().size() - size);
  std::uint8_t extra;
  // Too short for a tag, or bytes beyond the announced size: both are refused before the costly
  // derivation.
  if (size < kStrongTagSize || source.Read(&extra, 1) != 0) {
    plain.Clear();
    Damaged();
  }
  const std::uint8_t* key = keys.KeyFor(header.params);
  auto* bytes = reinterpret_cast<unsigned char*>(plain.Memory());
  const std::size_t textSize = size - kStrongTagSize;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt_detached(bytes, nullptr, bytes, textSize, bytes + textSize,
                                                          head.data(), head.size(), header.nonce.data(),
                                                          key) != 0) {
    plain.Clear();
    Damaged();
  }
  // Cuts off the tag, so that the stream holds just the text.
  plain.SetSize(textSize);
  plain.SetPosition(0);
}

}  // namespace tn
