// Pacing of held controls, with or without the delay before a held control repeats.
#include "input/repeat.h"

RepeatState::RepeatState(const ControlState& controls, uint32_t now)
{
    for (int slot = 0; slot < ControlSlotCount; ++slot) {
        held_[slot] = isHeld(controls, slot);
        pressTick_[slot] = now;
    }
}

void RepeatState::see(const ControlState& controls, uint32_t now)
{
    for (int slot = 0; slot < ControlSlotCount; ++slot) {
        const bool held = isHeld(controls, slot);
        fresh_[slot] = held && !held_[slot];
        if (fresh_[slot])
            pressTick_[slot] = now;
        held_[slot] = held;
    }
}

bool RepeatState::step(std::initializer_list<int> group, RepeatPace pace, uint32_t& lastInputTick,
                       uint32_t now) const
{
    const bool intervalOver = now - lastInputTick > pace.intervalMs;
    bool due = false;
    if (pace.delayMs == 0) {
        due = intervalOver;
    } else {
        for (int slot : group) {
            const bool heldLongEnough = held_[slot] && now - pressTick_[slot] > pace.delayMs;
            if (fresh_[slot] || (heldLongEnough && intervalOver))
                due = true;
        }
    }
    if (due)
        lastInputTick = now;
    return due;
}
