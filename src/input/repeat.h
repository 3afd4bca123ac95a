// Pacing of the controls that repeat while held: the cursor, the menus' pointer and pack
// line, and undo. Pure: it is fed the held controls and the tick, and reads no clock.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "input/controls.h"

// How a group of controls repeats while held.
struct RepeatPace {
    uint32_t intervalMs;  // steps come when more than this has passed since the last paced sample
    uint32_t delayMs;     // 0: a step at every paced sample; else a press steps at once, and a
                          // held control repeats only once it has been held longer than this
};

// What one loop remembers of the controls between its passes: which were held at the last
// pass, which of them were pressed since the pass before, and when each was pressed.
class RepeatState {
public:
    RepeatState() = default;
    // A state for a loop that opens while these controls are held: they count as pressed at
    // `now`, but not as new presses, so a control still held from the screen before does not step.
    RepeatState(const ControlState& controls, uint32_t now);

    // Once a pass, after polling: notes what was pressed and released since the last pass.
    void see(const ControlState& controls, uint32_t now);

    // True when the control went down since the pass before (it is held now).
    bool pressed(int slot) const { return fresh_[slot]; }

    // Whether the group steps on this pass, where its controls are acted on. With no delay,
    // the console's pacing: a paced sample when more than the interval has passed since
    // lastInputTick, held control or not. With a delay: a step when one of the group was
    // pressed since the last pass, or when one has been held longer than the delay and the
    // interval has passed since the last step. A step stores now in lastInputTick, which the
    // loops share.
    bool step(std::initializer_list<int> group, RepeatPace pace, uint32_t& lastInputTick, uint32_t now) const;

    // The earliest tick at which the group may step again, for a loop that rests until then;
    // none while no control of the group is held (the next step waits on the player's input).
    std::optional<uint32_t> nextStepTick(std::initializer_list<int> group, RepeatPace pace,
                                         uint32_t lastInputTick) const;

private:
    bool held_[ControlSlotCount] = {};
    bool fresh_[ControlSlotCount] = {};
    uint32_t pressTick_[ControlSlotCount] = {};
};

// The pace of a loop's group in a layout: the loop's interval, and the layout's delay.
inline RepeatPace paceIn(const ButtonLayout& layout, uint32_t intervalMs)
{
    return RepeatPace{intervalMs, layout.repeatDelayMs};
}
