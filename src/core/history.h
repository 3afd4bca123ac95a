// The history of a level in play: the positions it went through, so that steps can be taken back.
#pragma once

#include <cstddef>
#include <vector>

#include "core/rule.h"

// The history keeps this many steps; a step beyond them pushes out the oldest.
constexpr size_t HistoryLimit = 1000;

// The positions before each step, oldest first, in a ring that grows to HistoryLimit and then
// wraps: oldest is where the ring starts once it is full, 0 until then.
struct LevelHistory {
    std::vector<LevelPosition> positions;
    size_t oldest = 0;
    size_t count = 0;
};

// Notes the position a step left; beyond HistoryLimit steps the oldest is forgotten.
void rememberPosition(LevelHistory& history, const LevelPosition& before);

// Takes the last step back: true with the position before it in `position`, false (and
// `position` untouched) when there is no step to take back.
bool takeBackPosition(LevelHistory& history, LevelPosition& position);

// Forgets every step, for a level that starts anew.
void forgetHistory(LevelHistory& history);
