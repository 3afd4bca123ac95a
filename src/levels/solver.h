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
    // The bound for block cells grouped by colour, red first, counts[c] cells of colour c.
    int estimatePosition(const uint8_t* cells, const std::array<int, 4>& counts) const;
    // The leg count alone for one colour (0 red to 3 yellow), given the cells of its blocks.
    int colourEstimate(int colour, const uint8_t* blocks, size_t count) const;

private:
    int withStoppers(const uint8_t* cells, const std::array<int, 4>& counts) const;

    // legs_[ball][cell]: the fewest straight legs that can carry a block from cell to the ball's cell
    // on this ground, whatever the other blocks do; NoLegs when none can.
    static constexpr uint8_t NoLegs = 255;  // more than any real count: a leg enters a new cell
    std::vector<std::array<uint8_t, CellCount>> legs_;
    std::vector<int> ballSlot_[4];    // index into legs_ of each ball
    std::vector<int> ballCell_;       // by index into legs_
    std::vector<int> ballColour_;     // by index into legs_
    // fixedLegs_[ball][cell]: as legs_, but the last leg must be one that the fixed ground stops
    // on the ball (a stone, a fixed block or the edge right behind it); NoLegs when none can.
    std::vector<std::array<uint8_t, CellCount>> fixedLegs_;
    // The ball's neighbours that are not fixed obstacles, where a block may stand as its stopper,
    // and for each the fewest legs from any cell to it (index into toCell_).
    std::vector<std::vector<std::pair<int, int>>> stopperCells_;
    std::vector<std::array<uint8_t, CellCount>> toCell_;
};
