/*
 * Folds UTF-8 text byte by byte into a form that can be compared directly. ASCII is handled at
 * once; a two-byte sequence is decoded, looked up in the Latin table, then tried as a Greek or
 * Cyrillic capital, and written out again. Whatever fits neither form is copied, so broken UTF-8
 * passes through without an error. Both sides of a comparison must be folded.
 */
#include "search_fold.h"

#include <cstdint>

namespace tn {
namespace {

// Both ends belong to the range, and the ranges do not overlap, so the order of the table does not
// matter.
struct FoldRange {
  char32_t first, last;
  const char* folded;
};

// U+00C0 to U+017F; the signs × and ÷ stay.
constexpr FoldRange kLatin[] = {
    {0xC0, 0xC5, "a"},   {0xC6, 0xC6, "ae"},  {0xC7, 0xC7, "c"},   {0xC8, 0xCB, "e"},    {0xCC, 0xCF, "i"},
    {0xD0, 0xD0, "d"},   {0xD1, 0xD1, "n"},   {0xD2, 0xD6, "o"},   {0xD8, 0xD8, "o"},    {0xD9, 0xDC, "u"},
    {0xDD, 0xDD, "y"},   {0xDE, 0xDE, "th"},  {0xDF, 0xDF, "ss"},  {0xE0, 0xE5, "a"},    {0xE6, 0xE6, "ae"},
    {0xE7, 0xE7, "c"},   {0xE8, 0xEB, "e"},   {0xEC, 0xEF, "i"},   {0xF0, 0xF0, "d"},    {0xF1, 0xF1, "n"},
    {0xF2, 0xF6, "o"},   {0xF8, 0xF8, "o"},   {0xF9, 0xFC, "u"},   {0xFD, 0xFD, "y"},    {0xFE, 0xFE, "th"},
    {0xFF, 0xFF, "y"},   {0x100, 0x105, "a"}, {0x106, 0x10D, "c"}, {0x10E, 0x111, "d"},  {0x112, 0x11B, "e"},
    {0x11C, 0x123, "g"}, {0x124, 0x127, "h"}, {0x128, 0x131, "i"}, {0x132, 0x133, "ij"}, {0x134, 0x135, "j"},
    {0x136, 0x138, "k"}, {0x139, 0x142, "l"}, {0x143, 0x14B, "n"}, {0x14C, 0x151, "o"},  {0x152, 0x153, "oe"},
    {0x154, 0x159, "r"}, {0x15A, 0x161, "s"}, {0x162, 0x167, "t"}, {0x168, 0x173, "u"},  {0x174, 0x175, "w"},
    {0x176, 0x178, "y"}, {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"},
};

// For characters from U+0080 to U+FFFF; ASCII must not come here. U+0436 becomes D0 B6: 0x436 >> 6
// is 0x10, and the low six bits are 0x36.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
}

// Small Greek and Cyrillic letters for their capitals; none for anything else.
char32_t SmallLetter(char32_t c) {
  // U+03A2 is a gap in the Greek capitals with no letter assigned.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  // This row lies further from its small letters: U+0401 becomes U+0451.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return 0;
}

}  // namespace

std::string FoldForSearch(std::string_view text) {
  std::string out;
  // Enough for the whole result: two bytes give at most two, as no folded text is longer.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
      ++i;
      continue;
    }
    // Two-byte sequences are all these letters need; anything else is copied.
    if ((byte & 0xE0) == 0xC0 && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      // C3 A9 gives 3 << 6 = 0xC0 with 0x29, that is U+00E9, which the table folds to "e".
      const char32_t c =
          (static_cast<char32_t>(byte & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
      i += 2;
      const char* folded = nullptr;
      for (const FoldRange& range : kLatin)
        if (c >= range.first && c <= range.last) folded = range.folded;
      if (folded) {
        out += folded;
      } else if (const char32_t small = SmallLetter(c)) {
        AppendUtf8(out, small);
      } else {
        // Encodes to the same two bytes that were read.
        AppendUtf8(out, c);
      }
      continue;
    }
    // Longer sequences pass here one byte at a time, as neither their lead nor their continuation
    // bytes match the tests above.
    out += static_cast<char>(byte);
    ++i;
  }
  return out;
}

}  // namespace tn
