// The checks a level pack must pass: its structure, and that stored solutions replay to their par.
#pragma once

#include <string>
#include <vector>

#include "core/board.h"
#include "levels/pack_text.h"

// Faults of one level's layout: cell bytes outside the cell codes, a colour with more balls than
// blocks, a level already solved at its start, a title the game cannot show.
std::vector<std::string> structureFaults(const PackLevel& level);

// What replaying a list of pushes through the game's rule gives.
struct Replay {
    bool valid = false;   // every push named a block; false with fault set otherwise
    bool solved = false;  // the board is solved after the last push
    int solvedAfter = -1; // the number of pushes after which the board was first solved, -1 if never
    int turns = 0;
    std::string fault;
};
Replay replayMoves(const Layer& cells, const std::vector<PushMove>& moves);

// Faults of a level's stored Par: and Solution: (text packs): the solution must solve the level with
// its last push, not before (the game ends the level at the first solved board), in exactly Par turns.
std::vector<std::string> solutionFaults(const PackLevel& level);
