#pragma once
// The desktop program, from its command line to its exit code. main() only calls this, so
// that the end-to-end tests run the very same start-up in-process.
namespace tn {

// argv[1], when given, names the key ring file to open; further arguments are ignored.
int TnpadMain(int argc, char** argv);

}  // namespace tn
