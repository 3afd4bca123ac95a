// Pacing of held controls, with or without the delay before a held control repeats.
#include "input/repeat.h"

#include "input/clock.h"

// Once a pass, see() turns the held controls into new presses and press ticks. step() reads those
// to decide whether a group acts, and nextStepTick() reads them to tell a loop how long it may
// rest. The caller owns lastInputTick, so groups given the same variable pace one another.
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
        // Worked out before held_ is overwritten below, or no press would ever count as new.
        fresh_[slot] = held && !held_[slot];
        if (fresh_[slot])
            pressTick_[slot] = now;
        held_[slot] = held;
    }
}

bool RepeatState::step(std::initializer_list<int> group, RepeatPace pace, uint32_t& lastInputTick,
                       uint32_t now) const
{
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps past zero.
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

std::optional<uint32_t> RepeatState::nextStepTick(std::initializer_list<int> group, RepeatPace pace,
                                                  uint32_t lastInputTick) const
{
    // step() wants more than the interval (and the delay) to have passed: one tick past each.
    const uint32_t intervalOver = lastInputTick + pace.intervalMs + 1;
    std::optional<uint32_t> next;
    for (int slot : group) {
        if (!held_[slot])
            continue;
        uint32_t due = intervalOver;
        const uint32_t delayOver = pressTick_[slot] + pace.delayMs + 1;
        // The later of the two ticks counts: an interval over at 1101 and a delay over at 1201
        // give 1201.
        if (pace.delayMs != 0 && earlierTick(due, delayOver) == due)
            due = delayOver;
        next = next ? earlierTick(*next, due) : due;
    }
    return next;
}
