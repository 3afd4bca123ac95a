// Where the loops rest. Every loop polls its input once a pass and every wait spins on the
// clock; these are the points where the game may give the processor back. On the desktop and
// the consoles they give nothing (the loops spin, as the game always has); in the browser the
// page only shows a frame and hears a key while the game rests, so there they yield to it.
#pragma once

#include <cstdint>

// Called once at the start of every pass of a loop (by pollControls). While a control is held
// the loop must come round often enough to repeat its paced action; while none is, nothing on
// the screen changes until some input comes, so the browser may rest until then (at most a
// quarter of a second, so that the waits that poll end near their time).
void restBetweenPasses(bool controlHeld);

// Called by a wait that still has ms milliseconds to go: rests no longer than that.
void restAtMost(uint32_t ms);
