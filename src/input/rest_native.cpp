// The desktop's and the consoles' rest is the library's own (rest.cpp): nothing to put in place.
#include "input/platform_rest.h"

void usePlatformRest() {}
