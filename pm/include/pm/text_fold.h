// Not in PM: texts folded for searching, so that "Muller" finds "Müller" and "MÜLLER".
#pragma once
#include <string>
#include <string_view>

// Appends the UTF-8 text to out without its letter case and accents: decomposed (NFKD),
// the combining marks dropped, case folded. ASCII takes a short way of its own; bytes
// that are no UTF-8 fold as the replacement character.
void PmFoldText(std::string_view utf8, std::string& out);
