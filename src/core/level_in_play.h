// The level in play as one value: its title and ground, the position it started from, the
// position it stands in and the steps taken on the way. The game holds one; starting a level
// or leaving it replaces the whole value, so nothing of one level can reach another.
#pragma once

#include <string>

#include "core/history.h"
#include "core/rule.h"

struct LevelInPlay {
    std::string title;
    Layer ground{};
    LevelPosition start;
    LevelPosition now;
    LevelHistory history;  // the positions before each step since the level started
};

// A level as it starts from the cells of its record: blocks split off the ground, no turns,
// no steps, the cursor where the player left it. Cells all Empty make the empty board of a
// pack without a level to play.
LevelInPlay levelAtStart(const std::string& title, const Layer& cells, Cursor cursor);

// Where a restart leads: the start's blocks and count, the cursor left where it is.
LevelPosition restartPosition(const LevelInPlay& level);

// True when every red, blue, green and yellow ball of the level carries a block of its colour now.
bool isSolved(const LevelInPlay& level);
