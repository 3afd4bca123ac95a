// The browser's loops yield to the page: it draws the canvas and delivers keys only then.
// The game is built with Asyncify, so a rest returns to the page and comes back here.
#include "input/rest.h"

#include <emscripten.h>

// About one frame of a 60 Hz screen: held controls repeat on time and the page stays smooth.
constexpr int HeldRestMs = 16;
// With nothing held the game waits for input; this bounds the wait for the loops that also
// watch the clock (a title plate's 3 seconds).
constexpr int IdleRestMs = 250;

// Resolves at the first key, touch or click on the page, or after ms milliseconds.
EM_ASYNC_JS(void, restUntilInputOr, (int ms), {
    await new Promise(function(resolve) {
        var kinds = ['keydown', 'keyup', 'mousedown', 'mouseup', 'touchstart', 'touchend'];
        var timer;
        function wake() {
            clearTimeout(timer);
            kinds.forEach(function(kind) { window.removeEventListener(kind, wake, true); });
            // The library's own listeners see the event after this one: come back after them.
            setTimeout(resolve, 0);
        }
        kinds.forEach(function(kind) { window.addEventListener(kind, wake, true); });
        timer = setTimeout(wake, ms);
    });
});

void restBetweenPasses(bool controlHeld)
{
    if (controlHeld)
        emscripten_sleep(HeldRestMs);
    else
        restUntilInputOr(IdleRestMs);
}

void restAtMost(uint32_t ms) { emscripten_sleep(ms < HeldRestMs ? ms : HeldRestMs); }
