// A pad as the browser's Gamepad API numbers it in its standard mapping: the face buttons
// A, B, X, Y, the shoulders LB and RB, the triggers (6 and 7, which drive nothing), Back and
// Start, the stick clicks (10 and 11), then the d-pad as four buttons and Guide (16).
#include "input/pad.h"

#include <SDL.h>
#include <emscripten.h>

#include <iterator>

const Binding PcPadButtons[] = {
    PAD_FACE_AND_SHOULDER_BUTTONS,
    {8, CtlRestart, "8 (Back)"},
    {9, CtlStart, "9 (Start)"},
    {12, CtlUp, "12 (d-pad up)"},
    {13, CtlDown, "13 (d-pad down)"},
    {14, CtlLeft, "14 (d-pad left)"},
    {15, CtlRight, "15 (d-pad right)"},
};
const int PcPadButtonCount = static_cast<int>(std::size(PcPadButtons));

// True at the first look, and afterwards once the page has told of a pad that came. Asking the
// browser for its pads at every look cost more than the rest of an idle pass.
EM_JS(int, padMayHaveCome, (), {
    var pads = Module.glissadePads;
    if (!pads) {
        pads = Module.glissadePads = {came: true};
        window.addEventListener('gamepadconnected', function() { pads.came = true; }, true);
    }
    var came = pads.came;
    pads.came = false;
    return came ? 1 : 0;
});

void openNewPad()
{
    if (!SDL_JoystickOpened(0) && padMayHaveCome() && SDL_NumJoysticks() > 0)
        SDL_JoystickOpen(0);
}
