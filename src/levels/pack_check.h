// The checks a level pack must pass: its structure, that stored solutions replay to their par, and
// that the level can be solved and its par is the least number of turns, as the solver proves.
#pragma once

#include <string>
#include <vector>

#include "core/board.h"
#include "levels/pack_text.h"
#include "levels/solver.h"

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

// What the solver proves of a level against its Par: line.
struct LevelProof {
    SolveStatus status = SolveStatus::Unknown;  // Unknown: the solver reached a limit first
    int least = 0;                              // the least number of turns, when solved
    size_t statesStored = 0;                    // positions the search stored, to say which limit stopped it
    std::vector<std::string> faults;            // an unsolvable level; a Par: that is not the least
    // The level's Par: once proven the least and shown by its Solution:; 0 when the level has no
    // Par:, when the solver could not settle it, or when Par: or Solution: is wrong.
    uint16_t provenPar = 0;
};

// Solves a level within the limits and holds its Par: line to the answer. Meant for levels without
// structure faults: a cell byte outside the cell codes is no board the solver knows.
LevelProof proveLevel(const PackLevel& level, const SolverLimits& limits, const ProgressReport& progress = {});
