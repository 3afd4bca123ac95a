// A push command in the game: the animated slide, the completion check and its sequence.
#pragma once

#include <cstdint>

#include "core/board.h"

// The cursor follows the pushed block in this push mode; any other mode leaves it in place.
constexpr int32_t FollowMode = 1;

// How many cells the block at (col, row) of the current board can travel in dir.
int slideDistance(int col, int row, Direction dir);

// Pushes the block under the cursor in dir, shows every cell step, counts the turns
// (never past 999) and then runs the completion check, also when nothing moved.
void slideBlock(Direction dir, int32_t mode);

// 1 when every coloured ball of the current board carries a block of its colour, else 0.
int isSolved();

// Updates the record in memory, shows the result panel and starts the next level.
void completeLevel();
