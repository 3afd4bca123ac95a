// Event polling through a button layout's tables, waits and pacing.
#include "input/controls.h"

#include <SDL.h>

#include <algorithm>

#include "input/clock.h"
#include "input/rest.h"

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

void applyHat(ControlState& controls, const ButtonLayout& layout, uint8_t hat, uint8_t position)
{
    for (int i = 0; i < layout.hatCount; ++i)
        if (layout.hats[i].hat == hat)
            controls[layout.hats[i].slot] = (position & layout.hats[i].direction) ? 1 : 0;
}

// Half of the library's axis range: past it a stick holds its direction.
constexpr int HalfDeflection = 16384;

// Where each axis stood at its last event: -1 past half on the negative side, +1 on the
// positive side, 0 between. A stick at rest keeps sending the small movements of its
// springs; only a change of side may touch a slot, or they would release a direction held
// on the d-pad or the keyboard. The axes of every joystick share it, as their buttons share slots.
static int8_t axisSides[256];

void applyAxis(ControlState& controls, const ButtonLayout& layout, uint8_t axis, int16_t value)
{
    const int8_t side = value < -HalfDeflection ? -1 : value > HalfDeflection ? 1 : 0;
    if (side == axisSides[axis])
        return;
    axisSides[axis] = side;
    for (int i = 0; i < layout.axisCount; ++i)
        if (layout.axes[i].axis == axis)
            controls[layout.axes[i].slot] = layout.axes[i].side == side ? 1 : 0;
}

const char* slotDescription(int slot)
{
    for (const Control& control : Controls)
        if (control.slot == slot)
            return control.description;
    return "nothing";
}

void pollControls(ControlState& controls, const ButtonLayout& layout)
{
    // The loops' one rest point: every loop and every skippable wait passes here once a pass.
    restBetweenPasses(std::find(controls.begin(), controls.end(), 1) != controls.end());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN: applyKey(controls, layout, event.key.keysym.sym, 1); break;
        case SDL_KEYUP: applyKey(controls, layout, event.key.keysym.sym, 0); break;
        case SDL_JOYBUTTONDOWN: applyButton(controls, layout, event.jbutton.button, 1); break;
        case SDL_JOYBUTTONUP: applyButton(controls, layout, event.jbutton.button, 0); break;
        case SDL_JOYHATMOTION: applyHat(controls, layout, event.jhat.hat, event.jhat.value); break;
        case SDL_JOYAXISMOTION: applyAxis(controls, layout, event.jaxis.axis, event.jaxis.value); break;
        default: break;  // mouse, balls, window and quit requests are dropped
        }
    }
}

bool isHeld(const ControlState& controls, int slot) { return controls[slot] == 1; }

bool pacedSampleDue(uint32_t lastInputTick, uint32_t intervalMs) { return currentTicks() - lastInputTick > intervalMs; }

void takePacedSample(uint32_t& lastInputTick) { lastInputTick = currentTicks(); }

void waitMs(uint32_t ms)
{
    const uint32_t start = currentTicks();
    for (uint32_t elapsed = 0; elapsed < ms; elapsed = currentTicks() - start)
        restAtMost(ms - elapsed);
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
