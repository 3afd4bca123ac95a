// A push command in the game: the animated slide, the completion check and its sequence.
#pragma once

#include <cstdint>

#include "core/board.h"

// The cursor follows the pushed block in this push mode; any other mode leaves it in place.
constexpr int32_t FollowMode = 1;

// Pushes the block under the cursor in dir: the rule works the push out, its legs are shown
// cell by cell with the turns counted as they start (never past 999), a push that moved a
// block becomes a step of the level's history, and the completion check runs, also when
// nothing moved.
void slideBlock(Direction dir, int32_t mode);

// 1 when every coloured ball of the current board carries a block of its colour, else 0.
int isSolved();

// Updates the record in memory, shows the result panel and starts the next level.
void completeLevel();
