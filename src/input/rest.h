// Where the loops rest. Every loop polls its input once a pass and every wait spins on the
// clock; these are the points where the game may give the processor back. On the desktop and
// the consoles they give nothing (the loops spin, as the game always has); in the browser the
// page only shows a frame and hears a key while the game rests, so there they yield to it.
#pragma once

#include <cstdint>

// Called once at the start of every pass of a loop (by pollControls): rests about a frame.
void restBetweenPasses();

// Called by a wait that still has ms milliseconds to go: rests no longer than that.
void restAtMost(uint32_t ms);
