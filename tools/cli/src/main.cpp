/*
 * Passes the command line to RunCli, whose result is the exit status.
 */
#include "cli/cli.h"

int main(int argc, char** argv) { return tn::RunCli(argc, argv); }
