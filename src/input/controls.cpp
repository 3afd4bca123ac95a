// Event polling through a button layout's tables, waits and pacing.
#include "input/controls.h"

#include <SDL.h>

#include "input/clock.h"

static int slotIn(const Binding* table, int count, int32_t code)
{
    for (int i = 0; i < count; ++i)
        if (table[i].code == code)
            return table[i].slot;
    return -1;
}

int slotForKey(const ButtonLayout& layout, int32_t key) { return slotIn(layout.keys, layout.keyCount, key); }

int slotForButton(const ButtonLayout& layout, uint8_t button)
{
    return slotIn(layout.buttons, layout.buttonCount, button);
}

void applyKey(ControlState& controls, const ButtonLayout& layout, int32_t key, int32_t value)
{
    const int slot = slotForKey(layout, key);
    if (slot >= 0)
        controls[slot] = value;
}

void applyButton(ControlState& controls, const ButtonLayout& layout, uint8_t button, int32_t value)
{
    const int slot = slotForButton(layout, button);
    if (slot >= 0)
        controls[slot] = value;
}

void pollControls(ControlState& controls, const ButtonLayout& layout)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN: applyKey(controls, layout, event.key.keysym.sym, 1); break;
        case SDL_KEYUP: applyKey(controls, layout, event.key.keysym.sym, 0); break;
        case SDL_JOYBUTTONDOWN: applyButton(controls, layout, event.jbutton.button, 1); break;
        case SDL_JOYBUTTONUP: applyButton(controls, layout, event.jbutton.button, 0); break;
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

void waitOrSkip(ControlState& controls, const ButtonLayout& layout, uint32_t ms)
{
    const uint32_t start = currentTicks();
    const uint32_t skipStart = currentTicks();
    // The pass that finds the time up still polls, so the control state is current when the wait ends.
    bool running = true;
    while (running) {
        if (currentTicks() - start > ms)
            running = false;
        pollControls(controls, layout);
        if (currentTicks() - skipStart > SkipGraceMs && isHeld(controls, CtlPush))
            running = false;
    }
}
