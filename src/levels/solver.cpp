// A* search over block positions for the least-turn solution of a level, through the game's push rule.
#include "levels/solver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>

#include "core/rule.h"
#include "levels/pack_check.h"

namespace {

constexpr Direction AllDirections[4] = {DirLeft, DirRight, DirUp, DirDown};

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

}  // namespace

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
TurnBound::TurnBound(const Layer& cells)
{
    Layer ground = cells;
    for (uint8_t& code : ground)
        if (isBlockCode(code))
            code = Empty;
    // The leg graph backwards, as flat arrays: the cells from which one leg reaches each cell.
    std::vector<uint8_t> ends;
    std::vector<int> endsStart(CellCount + 1, 0);
    for (int cell = 0; cell < CellCount; ++cell) {
        endsStart[cell] = static_cast<int>(ends.size());
        if (!isObstacleGround(ground[cell]))
            legEndsFrom(ground, cell, ends);
    }
    endsStart[CellCount] = static_cast<int>(ends.size());
    std::vector<int> fromStart(CellCount + 2, 0);
    for (uint8_t end : ends)
        ++fromStart[end + 2];
    for (int cell = 0; cell < CellCount; ++cell)
        fromStart[cell + 2] += fromStart[cell + 1];
    std::vector<uint8_t> from(ends.size());
    for (int cell = 0; cell < CellCount; ++cell)
        for (int k = endsStart[cell]; k < endsStart[cell + 1]; ++k)
            from[static_cast<size_t>(fromStart[ends[static_cast<size_t>(k)] + 1]++)] = static_cast<uint8_t>(cell);

    // Fewest legs from every cell to any of the targets, which are themselves targetLegs legs away.
    auto legsToTargets = [&](const std::vector<int>& targets, uint8_t targetLegs) {
        std::array<uint8_t, CellCount> legs;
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
            for (int k = fromStart[at]; k < fromStart[at + 1]; ++k) {
                const uint8_t source = from[static_cast<size_t>(k)];
                if (legs[source] == NoLegs) {
                    legs[source] = static_cast<uint8_t>(legs[at] + 1);
                    queue[tail++] = source;
                }
            }
        }
        return legs;
    };

    std::vector<int> toCellIndex(CellCount, -1);
    for (int cell = 0; cell < CellCount; ++cell) {
        if (!isTargetCode(ground[cell]))
            continue;
        const int colour = ground[cell] - RedTarget;
        ballSlot_[colour].push_back(static_cast<int>(legs_.size()));
        ballCell_.push_back(cell);
        ballColour_.push_back(colour);
        legs_.push_back(legsToTargets({cell}, 0));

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
                    toCell_.push_back(legsToTargets({behind}, 0));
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
        std::array<uint8_t, CellCount> fixedLegs = legsToTargets(fixedStarts, 1);
        fixedLegs[cell] = 0;
        fixedLegs_.push_back(fixedLegs);
        stopperCells_.push_back(stoppers);
    }
}

int TurnBound::colourEstimate(int colour, const uint8_t* blocks, size_t n) const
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
        const std::array<uint8_t, CellCount>& legs = legs_[static_cast<size_t>(slots[0])];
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

int TurnBound::estimatePosition(const uint8_t* cells, const std::array<int, 4>& counts) const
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
int TurnBound::withStoppers(const uint8_t* cells, const std::array<int, 4>& counts) const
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

namespace {

// The positions met by the search, stored compactly: the block cells of a position, grouped by
// colour (red, blue, green, yellow) and sorted within each colour, as one byte each. Blocks of a
// colour are interchangeable, so this is the whole position. Positions live back to back in one
// array, found again through an open-addressing hash table of their numbers.
class PositionStore {
public:
    explicit PositionStore(size_t width) : width_(width) { slots_.assign(1024, 0); }

    size_t size() const { return count_; }
    const uint8_t* position(uint32_t id) const { return bytes_.data() + static_cast<size_t>(id) * width_; }
    size_t bytesUsed() const
    {
        return bytes_.capacity() + slots_.capacity() * sizeof(uint32_t) + parent_.capacity() * sizeof(uint32_t) +
               (cost_.capacity() + move_.capacity() + bound_.capacity()) * sizeof(uint16_t);
    }

    // The number of the position, adding it when new (isNew tells which).
    uint32_t findOrAdd(const uint8_t* position, bool& isNew)
    {
        if ((count_ + 1) * 2 > slots_.size())
            grow();
        const size_t mask = slots_.size() - 1;
        for (size_t slot = hashOf(position) & mask;; slot = (slot + 1) & mask) {
            const uint32_t entry = slots_[slot];
            if (entry == 0) {
                const auto id = static_cast<uint32_t>(count_++);
                slots_[slot] = id + 1;
                bytes_.insert(bytes_.end(), position, position + width_);
                parent_.push_back(0);
                cost_.push_back(0);
                move_.push_back(0);
                bound_.push_back(0);
                isNew = true;
                return id;
            }
            if (std::equal(position, position + width_, this->position(entry - 1))) {
                isNew = false;
                return entry - 1;
            }
        }
    }

    std::vector<uint32_t> parent_;  // the position this one was best reached from
    std::vector<uint16_t> cost_;    // the least turns known to reach it
    std::vector<uint16_t> move_;    // the push that reached it: origin cell * 4 + direction
    std::vector<uint16_t> bound_;   // the lower bound on the turns still needed

private:
    size_t hashOf(const uint8_t* position) const
    {
        uint64_t hash = 0xcbf29ce484222325ull;
        for (size_t i = 0; i < width_; ++i)
            hash = (hash ^ position[i]) * 0x100000001b3ull;
        return static_cast<size_t>(hash ^ (hash >> 29));
    }

    void grow()
    {
        std::vector<uint32_t> old(slots_.size() * 2, 0);
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (uint32_t entry : old) {
            if (entry == 0)
                continue;
            size_t slot = hashOf(position(entry - 1)) & mask;
            while (slots_[slot] != 0)
                slot = (slot + 1) & mask;
            slots_[slot] = entry;
        }
    }

    size_t width_;
    size_t count_ = 0;
    std::vector<uint8_t> bytes_;
    std::vector<uint32_t> slots_;
};

// The open list orders by estimated total (cost + bound), then prefers the costlier position, which
// is nearer a solution when the totals tie, then by number. Entries of positions reached again more
// cheaply later are skipped when they come up.
uint64_t openKey(int total, int cost, uint32_t id)
{
    return (static_cast<uint64_t>(total) << 48) | (static_cast<uint64_t>(0xFFFF - cost) << 32) | id;
}

// The open list as buckets, by total and then by cost, since both are small numbers: a push and a
// pop are a vector's push_back and pop_back, not a heap's climb through a million entries. It hands
// out the least total first, and within it the costliest position; within one bucket, the latest.
class OpenList {
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }

    void push(uint64_t key)
    {
        const auto total = static_cast<size_t>(key >> 48);
        const auto cost = static_cast<size_t>(0xFFFF - ((key >> 32) & 0xFFFF));
        if (buckets_.size() <= total)
            buckets_.resize(total + 1);
        std::vector<std::vector<uint32_t>>& byCost = buckets_[total];
        if (byCost.size() <= cost)
            byCost.resize(cost + 1);
        byCost[cost].push_back(static_cast<uint32_t>(key & 0xFFFFFFFFu));
        lowest_ = std::min(lowest_, total);
        ++count_;
    }

    // Takes out the first entry; the list must not be empty.
    uint64_t pop()
    {
        for (;; ++lowest_) {
            std::vector<std::vector<uint32_t>>& byCost = buckets_[lowest_];
            for (size_t cost = byCost.size(); cost-- > 0;) {
                if (byCost[cost].empty())
                    continue;
                const uint32_t id = byCost[cost].back();
                byCost[cost].pop_back();
                --count_;
                return openKey(static_cast<int>(lowest_), static_cast<int>(cost), id);
            }
        }
    }

private:
    std::vector<std::vector<std::vector<uint32_t>>> buckets_;
    size_t lowest_ = 0;
    size_t count_ = 0;
};

// Turns a board holding the blocks of position `from` into one holding those of `to`: only the
// blocks' cells are touched, not the whole layer.
void moveBlocks(Board& board, const std::vector<uint8_t>& from, const uint8_t* to, const std::array<int, 4>& counts)
{
    for (uint8_t cell : from)
        board.blockLayer[cell] = Empty;
    size_t i = 0;
    for (int colour = 0; colour < 4; ++colour)
        for (int k = 0; k < counts[colour]; ++k)
            board.blockLayer[to[i++]] = static_cast<uint8_t>(RedBlock + colour);
}

// The solved test read off a position: every ball of a colour holds a block of that colour. A
// colour's block cells are sorted, so each ball cell is looked up by binary search.
bool isSolvedPosition(const uint8_t* position, const std::array<std::vector<uint8_t>, 4>& ballsByColour,
                      const std::array<int, 4>& counts)
{
    const uint8_t* colourBlocks = position;
    for (int colour = 0; colour < 4; ++colour) {
        const uint8_t* end = colourBlocks + counts[colour];
        for (uint8_t ball : ballsByColour[colour])
            if (!std::binary_search(colourBlocks, end, ball))
                return false;
        colourBlocks = end;
    }
    return true;
}

}  // namespace

SolveResult solveLevel(const Layer& cells, const SolverLimits& limits, const ProgressReport& progress)
{
    SolveResult result;
    const TurnBound bound(cells);
    Board board = startBoard(cells);

    std::array<int, 4> counts{};
    std::vector<uint8_t> start;
    std::array<size_t, 5> colourStart{};
    for (int colour = 0; colour < 4; ++colour) {
        colourStart[colour] = start.size();
        for (int cell = 0; cell < CellCount; ++cell)
            if (board.blockLayer[cell] == RedBlock + colour) {
                start.push_back(static_cast<uint8_t>(cell));
                ++counts[colour];
            }
    }
    colourStart[4] = start.size();
    const size_t width = start.size();
    if (width == 0) {
        result.status = isSolvedBoard(board) ? SolveStatus::Solved : SolveStatus::Unsolvable;
        return result;
    }

    auto boundOf = [&](const uint8_t* position) { return bound.estimatePosition(position, counts); };

    PositionStore store(width);
    bool isNew = false;
    store.findOrAdd(start.data(), isNew);
    store.bound_[0] = static_cast<uint16_t>(boundOf(start.data()));
    if (store.bound_[0] == TurnBound::Unreachable) {
        result.status = SolveStatus::Unsolvable;
        result.statesStored = 1;
        return result;
    }
    OpenList open;
    open.push(openKey(store.bound_[0], 0, 0));

    const auto startTime = std::chrono::steady_clock::now();
    auto lastReport = startTime;
    std::vector<uint8_t> next(width);
    // The position whose blocks the board holds now: the start.
    std::vector<uint8_t> shown = start;
    // The ball cells of each colour, for the solved test on a position.
    std::array<std::vector<uint8_t>, 4> ballsByColour;
    for (int cell = 0; cell < CellCount; ++cell)
        if (isTargetCode(board.groundLayer[cell]))
            ballsByColour[board.groundLayer[cell] - RedTarget].push_back(static_cast<uint8_t>(cell));

    while (!open.empty()) {
        const uint64_t key = open.pop();
        const auto id = static_cast<uint32_t>(key & 0xFFFFFFFFu);
        const int cost = 0xFFFF - static_cast<int>((key >> 32) & 0xFFFF);
        if (cost != store.cost_[id])
            continue;  // reached more cheaply since this entry was made
        // The board's ground never changes; only the blocks of the last expanded position are swapped
        // for this one's.
        moveBlocks(board, shown, store.position(id), counts);
        std::copy(store.position(id), store.position(id) + width, shown.begin());
        if (isSolvedPosition(store.position(id), ballsByColour, counts)) {
            result.status = SolveStatus::Solved;
            result.par = cost;
            for (uint32_t at = id; at != 0; at = store.parent_[at]) {
                const int origin = store.move_[at] / 4;
                result.moves.push_back(
                    PushMove{cellColumn(origin), cellRow(origin), static_cast<Direction>(store.move_[at] % 4)});
            }
            std::reverse(result.moves.begin(), result.moves.end());
            break;
        }
        ++result.statesExpanded;
        if (progress && (result.statesExpanded & 1023) == 0) {
            const auto now = std::chrono::steady_clock::now();
            if (now - lastReport >= std::chrono::seconds(1)) {
                lastReport = now;
                progress(SolveProgress{store.size(), result.statesExpanded, static_cast<int>(key >> 48)});
            }
        }

        const uint8_t* here = store.position(id);
        for (int colour = 0; colour < 4; ++colour) {
            if (colourStart[colour] == colourStart[colour + 1])
                continue;
            for (size_t i = colourStart[colour]; i < colourStart[colour + 1]; ++i) {
                const int origin = here[i];
                for (Direction dir : AllDirections) {
                    const PushOutcome outcome = resolvePush(board, cellColumn(origin), cellRow(origin), dir);
                    if (outcome.turns == 0 || outcome.finalCell == origin)
                        continue;  // a push that leaves the position as it was gains nothing
                    const int nextCost = cost + outcome.turns;
                    if (nextCost >= 0xFFFF)
                        continue;
                    // The moved block takes its place among its colour, kept sorted.
                    std::copy(here, here + width, next.begin());
                    size_t at = i;
                    const auto moved = static_cast<uint8_t>(outcome.finalCell);
                    while (at > colourStart[colour] && next[at - 1] > moved) {
                        next[at] = next[at - 1];
                        --at;
                    }
                    while (at + 1 < colourStart[colour + 1] && next[at + 1] < moved) {
                        next[at] = next[at + 1];
                        ++at;
                    }
                    next[at] = moved;
                    const uint32_t to = store.findOrAdd(next.data(), isNew);
                    here = store.position(id);  // the store may have moved its positions
                    if (isNew) {
                        store.bound_[to] = static_cast<uint16_t>(boundOf(next.data()));
                    } else if (nextCost >= store.cost_[to]) {
                        continue;
                    }
                    store.cost_[to] = static_cast<uint16_t>(nextCost);
                    store.parent_[to] = id;
                    store.move_[to] = static_cast<uint16_t>(origin * 4 + dir);
                    // Beyond the largest cost a position can carry, a total is no use either.
                    if (store.bound_[to] != TurnBound::Unreachable && nextCost + store.bound_[to] < 0xFFFF)
                        open.push(openKey(nextCost + store.bound_[to], nextCost, to));
                }
            }
        }
        const size_t memory = store.bytesUsed() + open.size() * sizeof(uint64_t);
        if (store.size() >= limits.maxStates || memory >= limits.maxMemoryBytes) {
            result.status = SolveStatus::Unknown;
            result.statesStored = store.size();
            return result;
        }
    }
    if (result.status != SolveStatus::Solved)
        result.status = SolveStatus::Unsolvable;
    result.statesStored = store.size();
    return result;
}
