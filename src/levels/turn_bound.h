// The lower bound on the turns a position still needs before the level is solved: it steers the
// solver's search, and tests hold it against the exact remaining cost.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/board.h"

class TurnBound {
public:
    static constexpr int Unreachable = 0xFFFF;  // no solution can follow from this position

    // Works out the level's tables once, from its fixed ground alone: the blocks in cells are ignored.
    explicit TurnBound(const Layer& cells);
    ~TurnBound();
    TurnBound(TurnBound&&) noexcept;
    TurnBound& operator=(TurnBound&&) noexcept;

    // The bound for a board whose ground is the level's; Unreachable when some ball can never be covered.
    int estimate(const Board& board) const;
    // The same for block cells grouped by colour, red first, counts[c] cells of colour c: the form
    // in which the solver stores its positions.
    int estimatePosition(const uint8_t* cells, const std::array<int, 4>& counts) const;

private:
    class Tables;  // the leg counts of this level's ground, kept out of sight of callers
    std::unique_ptr<const Tables> tables_;
};
