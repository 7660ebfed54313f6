#pragma once
// The desktop program, from its command line to its exit code. main() only calls this, so
// that the end-to-end tests run the very same start-up in-process.
namespace tn {

// argv[1], when given, names the key ring file to open; further arguments are ignored.
int TnpadMain(int argc, char** argv);

// Automatic saving: a key ring that has a name is saved a short while after its last
// change. On unless switched off; the setting holds for the rest of the process.
void SetAutomaticSaving(bool on);
bool AutomaticSaving();

}  // namespace tn
