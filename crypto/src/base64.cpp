/*
 * Turns bytes into Base64 text and back, three bytes against four characters. The encoder fills up
 * its last group with "=" and adds no line breaks. The decoder sorts each character into digit,
 * padding, white space or foreign, gathers groups of four and raises EConvertError on a foreign
 * character or misplaced padding.
 */
#include "crypto/base64.h"

#include "runtime/error.h"

namespace tn {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Both classes lie above the digit values 0 to 63, so one int can carry either a digit or a class.
constexpr int kPadding = 64;
constexpr int kSkip = 65;
constexpr int kInvalid = -1;

int CharacterValue(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return kPadding;
  if (c == '\n' || c == '\r' || c == ' ' || c == '\t') return kSkip;
  return kInvalid;
}

[[noreturn]] void Invalid() { throw EConvertError("Invalid Base64 text"); }

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    text += kAlphabet[group >> 18];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  // One or two bytes remain and the missing ones count as zero bits: "A" (0x41) gives group
  // 0x410000, digits 16 and 16, hence "QQ==".
  if (const std::size_t left = bytes.size() - i) {
    const unsigned group = byte(i) << 16 | (left == 2 ? byte(i + 1) << 8 : 0u);
    text += kAlphabet[group >> 18];
    text += kAlphabet[(group >> 12) & 63];
    text += left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::string Base64Decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  int group[4];
  int filled = 0;
  bool ended = false;  // a group with "=" closes the text
  for (unsigned char c : text) {
    const int value = CharacterValue(c);
    if (value == kSkip) continue;
    // White space was skipped before this test, so a line break may follow the closing "=", but no
    // further digit or padding may.
    if (value == kInvalid || ended) Invalid();
    group[filled++] = value;
    if (filled < 4) continue;
    filled = 0;
    // "=" may stand only as the fourth character, or as the third and fourth.
    if (group[0] == kPadding || group[1] == kPadding || (group[2] == kPadding && group[3] != kPadding))
      Invalid();
    const unsigned bits = group[0] << 18 | group[1] << 12 | (group[2] == kPadding ? 0 : group[2] << 6) |
                          (group[3] == kPadding ? 0 : group[3]);
    bytes += static_cast<char>(bits >> 16);
    if (group[2] != kPadding) bytes += static_cast<char>((bits >> 8) & 0xFF);
    if (group[3] != kPadding) bytes += static_cast<char>(bits & 0xFF);
    ended = group[3] == kPadding;
  }
  return bytes;
}

}  // namespace tn
