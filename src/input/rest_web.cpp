// The browser's loops yield to the page: it draws the canvas and delivers keys only then.
// The game is built with Asyncify, so emscripten_sleep returns to the page and comes back here.
#include "input/rest.h"

#include <emscripten.h>

// About one frame of a 60 Hz screen: the page stays smooth and the processor mostly idle.
constexpr uint32_t PassRestMs = 16;

void restBetweenPasses() { emscripten_sleep(PassRestMs); }

void restAtMost(uint32_t ms) { emscripten_sleep(ms < PassRestMs ? ms : PassRestMs); }
