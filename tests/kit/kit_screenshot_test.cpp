#include "kit_fixture.h"
