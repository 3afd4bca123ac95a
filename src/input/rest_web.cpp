// The browser's rest yields to the page: it draws the canvas and delivers keys only then. The
// game is built with Asyncify, so a rest returns to the page and comes back here.
#include "input/platform_rest.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

#include "input/pad.h"
#include "input/rest.h"

// The longest the page waits for input at a time before this looks at the clock and the
// queue again: a safety net should a key reach the library's queue without waking the wait.
constexpr uint32_t LongestInputWaitMs = 250;
// A pad is no page event: the page is asked for its buttons, and while one is open the wait
// looks again about once a frame.
constexpr uint32_t LongestPadWaitMs = 16;

static uint32_t longestInputWait() { return SDL_JoystickOpened(0) ? LongestPadWaitMs : LongestInputWaitMs; }

// Resolves at the first key, touch, click or movement of the mouse on the page (a swipe is seen
// while the finger moves) or a pad that comes, or after ms milliseconds. The listeners stay for
// the whole visit and wake whichever rest is waiting: adding and removing them at every rest
// cost the page more than the rest itself.
EM_ASYNC_JS(void, restUntilPageInputOr, (int ms), {
    var rest = Module.glissadeRest;
    if (!rest) {
        rest = Module.glissadeRest = {wake: null};
        var kinds = ['keydown', 'keyup', 'mousedown', 'mouseup', 'mousemove', 'touchstart', 'touchmove', 'touchend',
                     'gamepadconnected'];
        var wake = function() {
            if (rest.wake)
                rest.wake();
        };
        kinds.forEach(function(kind) { window.addEventListener(kind, wake, {capture: true, passive: true}); });
    }
    await new Promise(function(resolve) {
        var timer = setTimeout(function() {
            rest.wake = null;
            resolve();
        }, ms);
        rest.wake = function() {
            clearTimeout(timer);
            rest.wake = null;
            // The library's own listeners see the event after this one: come back after them.
            setTimeout(resolve, 0);
        };
    });
});

// The browser's library cannot peek at its queue (SDL_PeepEvents), but polling without an
// event to fill in tells whether one waits, and takes nothing. A pad that came meanwhile is
// opened first: until it is, its presses make no events to wake the rest.
static bool inputWaiting()
{
    openNewPad();
    return SDL_PollEvent(nullptr) != 0;
}

// While input may end the rest, the page waits for it, looking again now and then.
static void waitForPageInputOr(uint32_t ms)
{
    restUntilPageInputOr(static_cast<int>(std::min(ms, longestInputWait())));
}

static void sleepOnPage(uint32_t ms) { emscripten_sleep(ms); }

static void yieldingRest(uint32_t dueTick, bool wakeOnInput)
{
    static const RestMeans page{inputWaiting, waitForPageInputOr, sleepOnPage};
    restWith(page, dueTick, wakeOnInput);
}

void usePlatformRest() { useRest(yieldingRest); }
