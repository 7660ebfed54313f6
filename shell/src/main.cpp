/*
 * Passes the command line to TnpadMain and returns its exit code.
 */
#include "shell/tnpad.h"

int main(int argc, char** argv) { return tn::TnpadMain(argc, argv); }
