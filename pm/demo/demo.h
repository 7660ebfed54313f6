// The window layer's demo program, callable in-process by its screenshot test.
#pragma once

int PmDemoMain();
