// The desktop's and the consoles' loops spin: resting gives nothing back.
#include "input/rest.h"

void restBetweenPasses(bool) {}

void restAtMost(uint32_t) {}
