// Resting: how the game waits without keeping the processor busy. Every wait, and every loop
// that has nothing to do before a later tick or the player's next input, rests through the one
// replaceable function here: the game's tests put their own in its place so that they never
// really sleep, and a platform that wants control back while the game waits takes it here.
#pragma once

#include <cstdint>

// Returns once the tick count has reached dueTick or, when wakeOnInput is set, as soon as an
// event waits in the library's queue, whichever comes first. It takes no event from the queue.
using RestFunction = void (*)(uint32_t dueTick, bool wakeOnInput);

// Puts a rest function in place of the library's; nullptr brings the library's back.
void useRest(RestFunction rest);

// Rests until dueTick, or until an event waits (the player pressed something) or a gesture
// of the pointer waits to be taken.
void restUntil(uint32_t dueTick);

// Rests until an event waits, when nothing is due before the player's next input.
void restUntilInput();

// Rests until dueTick whatever arrives meanwhile: events stay queued for the next poll.
void sleepUntil(uint32_t dueTick);

// How a platform waits between two looks of a rest at the clock and the queue: whether input
// waits, a wait of up to ms that input may end early, and a sleep of ms that it may not.
struct RestMeans {
    bool (*inputWaiting)();
    void (*waitForInputOr)(uint32_t ms);
    void (*sleepFor)(uint32_t ms);
};

// A rest by those means, the same loop on every platform: returns once dueTick is reached or,
// when wakeOnInput is set, input waits, looking at both between the platform's waits.
void restWith(const RestMeans& means, uint32_t dueTick, bool wakeOnInput);

// The longest the library's rest sleeps at a time while it watches for input, in milliseconds:
// a press is seen within this long (the library's own wait for an event looks as often).
constexpr uint32_t RestSliceMs = 10;
