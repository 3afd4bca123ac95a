// The optimal solver: the least number of turns that solves a level, and one solution with that many.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/board.h"
#include "levels/pack_text.h"

struct SolverLimits {
    size_t maxStates = 5'000'000;             // positions stored before the answer is "unknown"
    size_t maxMemoryBytes = size_t{2048} << 20;  // estimated bytes of the search before "unknown"
};

enum class SolveStatus { Solved, Unsolvable, Unknown };

struct SolveResult {
    SolveStatus status = SolveStatus::Unknown;
    int par = 0;                  // least turns, when solved
    std::vector<PushMove> moves;  // one solution with par turns, when solved
    size_t statesStored = 0;
    size_t statesExpanded = 0;
};

// Called about once a second during a long search.
struct SolveProgress {
    size_t statesStored = 0;
    size_t statesExpanded = 0;
    int costBound = 0;  // every solution costs at least this many turns
};
using ProgressReport = std::function<void(const SolveProgress&)>;

SolveResult solveLevel(const Layer& cells, const SolverLimits& limits = {}, const ProgressReport& progress = {});

// The lower bound on the turns still needed that steers the search. Public so that tests can hold it
// against the exact remaining cost.
class TurnBound {
public:
    static constexpr int Unreachable = 0xFFFF;  // no solution can follow from this position

    explicit TurnBound(const Layer& cells);
    // The bound for a board whose ground is the level's; Unreachable when some ball can never be covered.
    int estimate(const Board& board) const;
    // The part of the bound owed to one colour (0 red to 3 yellow), given the cells of its blocks.
    // The bound is the sum of the colours' parts.
    int colourEstimate(int colour, const uint8_t* blocks, size_t count) const;

private:
    // legs_[ball][cell]: the fewest straight legs that can carry a block from cell to the ball's cell
    // on this ground, whatever the other blocks do; NoLegs when none can.
    static constexpr uint8_t NoLegs = 255;  // more than any real count: a leg enters a new cell
    std::vector<std::array<uint8_t, CellCount>> legs_;
    std::vector<int> ballSlot_[4];    // index into legs_ of each ball
};
