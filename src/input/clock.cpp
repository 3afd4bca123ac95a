// The clock: the graphics library's millisecond counter, or a source the tests put in its place.
#include "input/clock.h"

#include <SDL.h>

static uint32_t libraryTicks() { return SDL_GetTicks(); }

static TickSource tickSource = libraryTicks;

void useTickSource(TickSource source) { tickSource = source ? source : libraryTicks; }

uint32_t currentTicks() { return tickSource(); }
