// The game's one clock: every tick read and every wait goes through it, so that the tests can
// put a simulated clock in its place and play whole sequences without sitting through them.
#pragma once

#include <cstdint>

// Gives the millisecond tick count; it may advance with every read (a simulated clock does).
using TickSource = uint32_t (*)();

// Puts a tick source in place of the graphics library's counter; nullptr brings the library's back.
void useTickSource(TickSource source);

// The current millisecond tick count, unsigned 32-bit: differences stay right when it wraps.
uint32_t currentTicks();

// True once the tick count now has reached dueTick: now is dueTick or up to about 24 days later.
// Taken on the unsigned 32-bit difference, so it stays right when the count wraps.
bool tickReached(uint32_t now, uint32_t dueTick);

// The earlier of two due ticks, by the same arithmetic.
uint32_t earlierTick(uint32_t a, uint32_t b);
