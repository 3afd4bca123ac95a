// Resting: sleeping in short slices until a tick is due or input arrives.
#include "input/rest.h"

#include <SDL.h>

#include <algorithm>

#include "input/clock.h"
#include "input/controls.h"

// Without the library's event thread, events reach the queue only when it is pumped.
static bool inputWaiting()
{
    SDL_PumpEvents();
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

void restWith(const RestMeans& means, uint32_t dueTick, bool wakeOnInput)
{
    for (;;) {
        if (wakeOnInput && means.inputWaiting())
            return;
        const uint32_t now = currentTicks();
        if (tickReached(now, dueTick))
            return;
        const uint32_t remaining = dueTick - now;
        if (wakeOnInput)
            means.waitForInputOr(remaining);
        else
            means.sleepFor(remaining);
    }
}

// The library cannot wait for an event and a time at once: it sleeps in slices and looks between them.
static void sleepSlice(uint32_t ms) { SDL_Delay(std::min(ms, RestSliceMs)); }

static void libraryRest(uint32_t dueTick, bool wakeOnInput)
{
    static const RestMeans library{inputWaiting, sleepSlice, SDL_Delay};
    restWith(library, dueTick, wakeOnInput);
}

static RestFunction restFunction = libraryRest;

void useRest(RestFunction rest) { restFunction = rest ? rest : libraryRest; }

// A gesture of the pointer that no loop has taken yet is input waiting as well: it was read
// from the queue with the event that ended it.
void restUntil(uint32_t dueTick)
{
    if (!pointerGestureWaiting())
        restFunction(dueTick, true);
}

// As far ahead as a tick can lie and still count as later: some 24 days.
constexpr uint32_t FarthestAhead = 0x7fffffffu;

void restUntilInput() { restUntil(currentTicks() + FarthestAhead); }

void sleepUntil(uint32_t dueTick) { restFunction(dueTick, false); }
