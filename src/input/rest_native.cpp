// The desktop's and the consoles' loops spin: resting gives nothing back.
#include "input/rest.h"

void restBetweenPasses() {}

void restAtMost(uint32_t) {}
