/*
 * Passes the command line to RunExportTool and returns its exit status.
 */
#include "export_tool.h"

int main(int argc, char** argv) { return tn::RunExportTool(argc, argv); }
