// The lower bound on the turns a position still needs: leg counts over the level's fixed ground.
#include "levels/turn_bound.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/rule.h"

namespace {

constexpr Direction AllDirections[4] = {DirLeft, DirRight, DirUp, DirDown};

// A count of legs for every cell of the board.
using LegTable = std::array<uint8_t, CellCount>;
constexpr uint8_t NoLegs = 255;  // more than any real count: a leg enters a new cell

// The straight legs a block may make from a cell on the bare ground: along a direction over every
// cell that is no obstacle, a leg ending at the first arrow that points elsewhere (it turns the
// block there, and what follows is a new leg). Every real leg is one of these, cut shorter by a
// block in the way or by the end of a push, so counting legs over these moves never counts too many.
void legEndsFrom(const Layer& ground, int cell, std::vector<uint8_t>& ends)
{
    for (Direction d : AllDirections) {
        int c = cellColumn(cell);
        int r = cellRow(cell);
        for (;;) {
            c += columnStep(d);
            r += rowStep(d);
            if (!isOnBoard(c, r))
                break;
            const uint8_t code = ground[cellIndex(c, r)];
            if (isObstacleGround(code))
                break;
            ends.push_back(static_cast<uint8_t>(cellIndex(c, r)));
            if (turnsBlock(code, d))
                break;
        }
    }
}

// The leg graph backwards, as flat arrays: the cells from which one leg reaches each cell. Built
// once per level; every table of the bound is a breadth-first walk over it.
class LegGraph {
public:
    explicit LegGraph(const Layer& ground)
    {
        std::vector<uint8_t> ends;
        std::vector<int> endsStart(CellCount + 1, 0);
        for (int cell = 0; cell < CellCount; ++cell) {
            endsStart[cell] = static_cast<int>(ends.size());
            if (!isObstacleGround(ground[cell]))
                legEndsFrom(ground, cell, ends);
        }
        endsStart[CellCount] = static_cast<int>(ends.size());
        fromStart_.assign(CellCount + 2, 0);
        for (uint8_t end : ends)
            ++fromStart_[end + 2];
        for (int cell = 0; cell < CellCount; ++cell)
            fromStart_[cell + 2] += fromStart_[cell + 1];
        from_.resize(ends.size());
        for (int cell = 0; cell < CellCount; ++cell)
            for (int k = endsStart[cell]; k < endsStart[cell + 1]; ++k)
                from_[static_cast<size_t>(fromStart_[ends[static_cast<size_t>(k)] + 1]++)] = static_cast<uint8_t>(cell);
    }

    // Fewest legs from every cell to any of the targets, which are themselves targetLegs legs away;
    // NoLegs where none can reach them.
    LegTable legsToTargets(const std::vector<int>& targets, uint8_t targetLegs) const
    {
        LegTable legs;
        legs.fill(NoLegs);
        int queue[CellCount];
        int head = 0, tail = 0;
        for (int target : targets)
            if (legs[target] == NoLegs) {
                legs[target] = targetLegs;
                queue[tail++] = target;
            }
        while (head < tail) {
            const int at = queue[head++];
            for (int k = fromStart_[at]; k < fromStart_[at + 1]; ++k) {
                const uint8_t source = from_[static_cast<size_t>(k)];
                if (legs[source] == NoLegs) {
                    legs[source] = static_cast<uint8_t>(legs[at] + 1);
                    queue[tail++] = source;
                }
            }
        }
        return legs;
    }

private:
    std::vector<int> fromStart_;  // from_[fromStart_[cell] .. fromStart_[cell + 1]) lead to cell
    std::vector<uint8_t> from_;
};

}  // namespace

// The bound's tables for one level's ground, and the two bounds read off them.
class TurnBound::Tables {
public:
    explicit Tables(const Layer& cells);
    int estimatePosition(const uint8_t* cells, const std::array<int, 4>& counts) const;

private:
    void addBall(const LegGraph& graph, const Layer& ground, int cell, std::vector<int>& toCellIndex);
    // The leg count alone for one colour (0 red to 3 yellow), given the cells of its blocks.
    int colourEstimate(int colour, const uint8_t* blocks, size_t count) const;
    int withStoppers(const uint8_t* cells, const std::array<int, 4>& counts) const;

    // legs_[ball][cell]: the fewest straight legs that can carry a block from cell to the ball's cell
    // on this ground, whatever the other blocks do; NoLegs when none can.
    std::vector<LegTable> legs_;
    std::vector<int> ballSlot_[4];    // index into legs_ of each ball
    std::vector<int> ballCell_;       // by index into legs_
    std::vector<int> ballColour_;     // by index into legs_
    // fixedLegs_[ball][cell]: as legs_, but the last leg must be one that the fixed ground stops
    // on the ball (a stone, a fixed block or the edge right behind it); NoLegs when none can.
    std::vector<LegTable> fixedLegs_;
    // The ball's neighbours that are not fixed obstacles, where a block may stand as its stopper,
    // and for each the fewest legs from any cell to it (index into toCell_).
    std::vector<std::vector<std::pair<int, int>>> stopperCells_;
    std::vector<LegTable> toCell_;
};

// Why the bound never exceeds the true remaining cost:
// - A push costs one turn per leg, and a leg is one straight stretch of one block. Every turn
//   therefore belongs to exactly one block, and the cost of a solution is the sum, over the
//   blocks, of the legs each one makes.
// - In the solved position each ball carries its own block, a different block for each ball, and
//   that block went from where it stands now to the ball's cell. Its legs, taken alone, form a
//   path in the leg graph of legEndsFrom: that graph knows only the fixed ground, so it allows
//   every leg the block can make (other blocks can only shorten a leg or stop it, arrows end a
//   leg in the graph exactly where they end it in play). So that block makes at least
//   legs_[ball][its cell] legs.
// - Summing over the balls, with a different block for each, gives at most the solution's cost;
//   the least such sum over all ways of giving balls distinct blocks of their colour is at most
//   that too. When there are too many blocks to try every way, the sum of each ball's nearest
//   block (blocks may repeat) is smaller still.
// Nothing here asks where a block could stop: other blocks can become stoppers anywhere, so a
// bound built on stopping places could count too much. The bound is also consistent: a push of
// t turns moves one block along t graph legs, which lowers its distance to any ball by at most t.
TurnBound::Tables::Tables(const Layer& cells)
{
    Layer ground = cells;
    for (uint8_t& code : ground)
        if (isBlockCode(code))
            code = Empty;
    const LegGraph graph(ground);
    std::vector<int> toCellIndex(CellCount, -1);
    for (int cell = 0; cell < CellCount; ++cell)
        if (isTargetCode(ground[cell]))
            addBall(graph, ground, cell, toCellIndex);
}

// The tables of the ball on cell. toCellIndex maps a cell to its table in toCell_, shared by balls
// that have it as a neighbour.
void TurnBound::Tables::addBall(const LegGraph& graph, const Layer& ground, int cell, std::vector<int>& toCellIndex)
{
    const int colour = ground[cell] - RedTarget;
    ballSlot_[colour].push_back(static_cast<int>(legs_.size()));
    ballCell_.push_back(cell);
    ballColour_.push_back(colour);
    legs_.push_back(graph.legsToTargets({cell}, 0));

    // The cells from which one leg, stopped by the fixed ground behind the ball, ends on it.
    std::vector<int> fixedStarts;
    std::vector<std::pair<int, int>> stoppers;
    for (Direction d : AllDirections) {
        const int behindColumn = cellColumn(cell) + columnStep(d);
        const int behindRow = cellRow(cell) + rowStep(d);
        const bool offBoard = !isOnBoard(behindColumn, behindRow);
        if (!offBoard && !isObstacleGround(ground[cellIndex(behindColumn, behindRow)])) {
            const int behind = cellIndex(behindColumn, behindRow);
            if (toCellIndex[behind] < 0) {
                toCellIndex[behind] = static_cast<int>(toCell_.size());
                toCell_.push_back(graph.legsToTargets({behind}, 0));
            }
            stoppers.emplace_back(behind, toCellIndex[behind]);
            continue;
        }
        // Walk back against d: every cell until an obstacle starts such a leg, and an arrow
        // that turns blocks elsewhere is the last, since a block from further back turns there.
        for (int c = cellColumn(cell) - columnStep(d), r = cellRow(cell) - rowStep(d);
             isOnBoard(c, r); c -= columnStep(d), r -= rowStep(d)) {
            const uint8_t code = ground[cellIndex(c, r)];
            if (isObstacleGround(code))
                break;
            fixedStarts.push_back(cellIndex(c, r));
            if (turnsBlock(code, d))
                break;
        }
    }
    LegTable fixedLegs = graph.legsToTargets(fixedStarts, 1);
    fixedLegs[cell] = 0;
    fixedLegs_.push_back(fixedLegs);
    stopperCells_.push_back(stoppers);
}

int TurnBound::Tables::colourEstimate(int colour, const uint8_t* blocks, size_t n) const
{
    const std::vector<int>& slots = ballSlot_[colour];
    const size_t m = slots.size();
    if (m == 0)
        return 0;
    if (n < m)
        return Unreachable;
    int best = 0;
    if (m == 1) {
        // One ball: its nearest block, which the search below would find the long way.
        const LegTable& legs = legs_[static_cast<size_t>(slots[0])];
        int nearest = NoLegs;
        for (size_t k = 0; k < n; ++k)
            nearest = std::min<int>(nearest, legs[blocks[k]]);
        return nearest == NoLegs ? Unreachable : nearest;
    }
    if (n <= 8) {
        // Least sum over ways of giving each ball a different block: a small exhaustive search,
        // as a level rarely has more than a few blocks of a colour.
        int cost[8][8];
        for (size_t b = 0; b < m; ++b)
            for (size_t k = 0; k < n; ++k)
                cost[b][k] = legs_[static_cast<size_t>(slots[b])][blocks[k]];
        best = Unreachable;
        int partial[9] = {0};
        int choice[9];
        unsigned used = 0;
        size_t depth = 0;
        choice[0] = -1;
        for (;;) {
            int& k = choice[depth];
            if (k >= 0)
                used &= ~(1u << k);
            ++k;
            while (k < static_cast<int>(n) && ((used >> k) & 1u))
                ++k;
            if (k >= static_cast<int>(n)) {
                if (depth == 0)
                    break;
                --depth;
                continue;
            }
            const int sum = partial[depth] + cost[depth][k];
            if (cost[depth][k] == NoLegs || sum >= best)
                continue;
            if (depth + 1 == m) {
                best = sum;
                continue;
            }
            used |= 1u << k;
            partial[depth + 1] = sum;
            ++depth;
            choice[depth] = -1;
        }
    } else {
        // Too many blocks to try every way: each ball's nearest block, blocks allowed to repeat.
        for (size_t b = 0; b < m; ++b) {
            int nearest = NoLegs;
            for (size_t k = 0; k < n; ++k)
                nearest = std::min<int>(nearest, legs_[static_cast<size_t>(slots[b])][blocks[k]]);
            if (nearest == NoLegs)
                return Unreachable;
            best += nearest;
        }
    }
    return std::min<int>(best, Unreachable);
}

int TurnBound::Tables::estimatePosition(const uint8_t* cells, const std::array<int, 4>& counts) const
{
    int total = 0;
    size_t start = 0;
    for (int colour = 0; colour < 4; ++colour) {
        total += colourEstimate(colour, cells + start, static_cast<size_t>(counts[colour]));
        if (total >= Unreachable)
            return Unreachable;
        start += static_cast<size_t>(counts[colour]);
    }
    return std::max(total, withStoppers(cells, counts));
}

// A stronger bound where it is cheap to work out: few blocks and few ways to give balls blocks.
// Why it never exceeds the true remaining cost, beyond what the leg count already shows:
// - Take a least-cost solution and the block that ends on each ball. No push in it leaves the
//   position unchanged, so the last arrival of that block on its ball is the end of a straight
//   leg (a ball is no arrow), stopped there by what lies right behind it: fixed ground or the
//   board's edge, or another block standing on that neighbour at that moment.
// - Stopped by fixed ground, the block made at least fixedLegs_ legs, that is legs_ plus
//   (fixedLegs_ - legs_) more.
// - Stopped by a block s on neighbour v: s stood on v at some moment. If s ends on ball b2, its
//   legs are at least legs(s to v) + legs(v to b2), which is legs(s to b2) plus an extra
//   that is never negative (legs obey the triangle rule); a block that ends on no ball counted
//   nothing so far, and makes at least legs(s to v).
// - So every ball adds the least of these extras on top of the leg count; for one ball at a
//   time these extra legs are counted nowhere else, so the largest single extra may be added.
//   The least such total over all ways of giving balls distinct blocks of their colour is at
//   most the cost of the solution, whichever way it gives them.
int TurnBound::Tables::withStoppers(const uint8_t* cells, const std::array<int, 4>& counts) const
{
    constexpr int MaxBlocks = 8;
    constexpr int MaxAssignments = 24;
    const int blockCount = counts[0] + counts[1] + counts[2] + counts[3];
    if (blockCount > MaxBlocks || ballCell_.empty())
        return 0;
    int ways = 1;
    for (int colour = 0; colour < 4; ++colour) {
        const int m = static_cast<int>(ballSlot_[colour].size());
        for (int k = 0; k < m; ++k)
            ways *= std::max(1, counts[colour] - k);
        if (ways > MaxAssignments)
            return 0;
    }

    int colourOf[MaxBlocks];
    for (int colour = 0, i = 0; colour < 4; ++colour)
        for (int k = 0; k < counts[colour]; ++k)
            colourOf[i++] = colour;
    const int ballCount = static_cast<int>(ballCell_.size());
    int ballOfBlock[MaxBlocks];
    int blockOfBall[64];
    std::fill(ballOfBlock, ballOfBlock + blockCount, -1);
    int best = Unreachable;

    auto evaluate = [&]() {
        int base = 0;
        for (int b = 0; b < ballCount; ++b)
            base += legs_[static_cast<size_t>(b)][cells[blockOfBall[b]]];
        int extra = 0;
        for (int b = 0; b < ballCount && base + extra < best; ++b) {
            const int k = blockOfBall[b];
            if (cells[k] == ballCell_[static_cast<size_t>(b)])
                continue;
            const int legs = legs_[static_cast<size_t>(b)][cells[k]];
            const int fixedLegs = fixedLegs_[static_cast<size_t>(b)][cells[k]];
            int least = fixedLegs == NoLegs ? Unreachable : fixedLegs - legs;
            for (auto [behind, table] : stopperCells_[static_cast<size_t>(b)]) {
                for (int s = 0; s < blockCount && least > 0; ++s) {
                    if (s == k)
                        continue;
                    const int toBehind = toCell_[static_cast<size_t>(table)][cells[s]];
                    if (toBehind == NoLegs)
                        continue;
                    const int b2 = ballOfBlock[s];
                    if (b2 < 0) {
                        least = std::min(least, toBehind);
                        continue;
                    }
                    const int onward = legs_[static_cast<size_t>(b2)][behind];
                    if (onward == NoLegs)
                        continue;
                    least = std::min(least, toBehind + onward - legs_[static_cast<size_t>(b2)][cells[s]]);
                }
            }
            if (least >= Unreachable)
                return;  // this ball cannot be reached this way
            extra = std::max(extra, least);
        }
        best = std::min(best, base + extra);
    };

    // Every way of giving each ball a different block of its colour that can reach it.
    auto assign = [&](auto& self, int b) -> void {
        if (b == ballCount) {
            evaluate();
            return;
        }
        const int colour = ballColour_[static_cast<size_t>(b)];
        for (int k = 0; k < blockCount; ++k) {
            if (colourOf[k] != colour || ballOfBlock[k] >= 0 || legs_[static_cast<size_t>(b)][cells[k]] == NoLegs)
                continue;
            ballOfBlock[k] = b;
            blockOfBall[b] = k;
            self(self, b + 1);
            ballOfBlock[k] = -1;
        }
    };
    if (ballCount > 64)
        return 0;
    assign(assign, 0);
    return best;
}

TurnBound::TurnBound(const Layer& cells) : tables_(std::make_unique<const Tables>(cells)) {}
TurnBound::~TurnBound() = default;
TurnBound::TurnBound(TurnBound&&) noexcept = default;
TurnBound& TurnBound::operator=(TurnBound&&) noexcept = default;

int TurnBound::estimatePosition(const uint8_t* cells, const std::array<int, 4>& counts) const
{
    return tables_->estimatePosition(cells, counts);
}

int TurnBound::estimate(const Board& board) const
{
    uint8_t cells[CellCount];
    std::array<int, 4> counts{};
    size_t n = 0;
    for (int colour = 0; colour < 4; ++colour)
        for (int cell = 0; cell < CellCount; ++cell)
            if (board.blockLayer[cell] == RedBlock + colour) {
                cells[n++] = static_cast<uint8_t>(cell);
                ++counts[colour];
            }
    return estimatePosition(cells, counts);
}
