// The clock: the graphics library's millisecond counter, or a source the tests put in its place.
#include "input/clock.h"

#include <SDL.h>

static uint32_t libraryTicks() { return SDL_GetTicks(); }

static TickSource tickSource = libraryTicks;

void useTickSource(TickSource source) { tickSource = source ? source : libraryTicks; }

uint32_t currentTicks() { return tickSource(); }

bool tickReached(uint32_t now, uint32_t dueTick) { return now - dueTick < 0x80000000u; }

uint32_t earlierTick(uint32_t a, uint32_t b) { return tickReached(a, b) ? b : a; }
