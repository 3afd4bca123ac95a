// Key and button tables, event polling, waits and pacing.
#include "input/controls.h"

#include <SDL.h>

#include "input/clock.h"

int slotForKey(int32_t key)
{
    switch (key) {
    case SDLK_LEFT: return CtlLeft;
    case SDLK_UP: return CtlUp;
    case SDLK_DOWN: return CtlDown;
    case SDLK_RIGHT: return CtlRight;
    case SDLK_ESCAPE: return CtlMenu;
    case SDLK_SPACE: return CtlPush;
    case SDLK_RETURN: return CtlPushFollow;
    default: return -1;
    }
}

// The console's joystick driver numbers its buttons 0 to 18; the diagonals
// (1, 3, 5, 7), A (12) and everything above Y (15) drive nothing.
int slotForButton(uint8_t button)
{
    switch (button) {
    case 0: return CtlUp;
    case 2: return CtlLeft;
    case 4: return CtlDown;
    case 6: return CtlRight;
    case 8: return CtlStart;
    case 9: return CtlRestart;
    case 10: return CtlPrevLevel;
    case 11: return CtlNextLevel;
    case 13: return CtlPushFollow;
    case 14: return CtlPush;
    case 15: return CtlMenu;
    default: return -1;
    }
}

void applyKey(ControlState& controls, int32_t key, int32_t value)
{
    const int slot = slotForKey(key);
    if (slot >= 0)
        controls[slot] = value;
}

void applyButton(ControlState& controls, uint8_t button, int32_t value)
{
    const int slot = slotForButton(button);
    if (slot >= 0)
        controls[slot] = value;
}

void pollControls(ControlState& controls)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN: applyKey(controls, event.key.keysym.sym, 1); break;
        case SDL_KEYUP: applyKey(controls, event.key.keysym.sym, 0); break;
        case SDL_JOYBUTTONDOWN: applyButton(controls, event.jbutton.button, 1); break;
        case SDL_JOYBUTTONUP: applyButton(controls, event.jbutton.button, 0); break;
        default: break;  // mouse, axes, window and quit requests are dropped
        }
    }
}

bool isHeld(const ControlState& controls, int slot) { return controls[slot] == 1; }

bool pacedSampleDue(uint32_t lastInputTick, uint32_t intervalMs) { return currentTicks() - lastInputTick > intervalMs; }

void takePacedSample(uint32_t& lastInputTick) { lastInputTick = currentTicks(); }

void waitMs(uint32_t ms)
{
    const uint32_t start = currentTicks();
    while (currentTicks() - start < ms) {
    }
}

void waitOrSkip(ControlState& controls, uint32_t ms)
{
    const uint32_t start = currentTicks();
    const uint32_t skipStart = currentTicks();
    // The pass that finds the time up still polls, so the control state is current when the wait ends.
    bool running = true;
    while (running) {
        if (currentTicks() - start > ms)
            running = false;
        pollControls(controls);
        if (currentTicks() - skipStart > SkipGraceMs && isHeld(controls, CtlPush))
            running = false;
    }
}
