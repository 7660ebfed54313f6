#pragma once
// The Generator dialog (template 1500): a new password or passphrase, made again whenever
// an option changes, with its strength; "Use" hands it back.
#include <string>

#include "generator/password_generator.h"
#include "pm/types.h"

namespace tn {

struct GeneratorBlock {
  GeneratorOptions Options;  // shown at the start; after "Use", the ones chosen
  std::string Password;      // after "Use", what the dialog showed
  // For the settings: the title says so, and "Use" reads "OK".
  bool ChoosingDefaults = false;
};

// 1 after "Use", 0 after Cancel or closing (the block as it was).
ULONG RunGeneratorDialog(HWND owner, GeneratorBlock& block);
MRESULT EXPENTRY GeneratorDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// "24 characters, a-z A-Z 0-9 symbols" or "6 words": the options in a line.
std::string DescribeGeneratorOptions(const GeneratorOptions& options);

}  // namespace tn
