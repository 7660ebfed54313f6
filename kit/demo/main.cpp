/*
 * Runs the layout kit's demo and exits with its result.
 */
#include "kit_demo.h"

int main() { return KitDemoMain(); }
