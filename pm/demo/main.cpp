/*
 * Runs the demo and returns its result as the exit status.
 */
#include "demo.h"

int main() { return PmDemoMain(); }
