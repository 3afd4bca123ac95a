// A* search over block positions for the least-turn solution of a level, through the game's push rule.
#include "levels/solver.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "core/rule.h"
#include "levels/turn_bound.h"

namespace {

constexpr Direction AllDirections[4] = {DirLeft, DirRight, DirUp, DirDown};

// Costs and totals are kept in 16 bits; a position that would need more is left out of the search.
constexpr int CostLimit = 0xFFFF;
static_assert(TurnBound::Unreachable == CostLimit, "an unreachable bound is one no cost can carry");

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
        return bytes_.capacity() + slots_.capacity() * sizeof(uint32_t) + parent.capacity() * sizeof(uint32_t) +
               (cost.capacity() + move.capacity() + bound.capacity()) * sizeof(uint16_t);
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
                parent.push_back(0);
                cost.push_back(0);
                move.push_back(0);
                bound.push_back(0);
                isNew = true;
                return id;
            }
            if (std::equal(position, position + width_, this->position(entry - 1))) {
                isNew = false;
                return entry - 1;
            }
        }
    }

    // What the search knows of each position, by number.
    std::vector<uint32_t> parent;  // the position this one was best reached from
    std::vector<uint16_t> cost;    // the least turns known to reach it
    std::vector<uint16_t> move;    // the push that reached it: origin cell * 4 + direction
    std::vector<uint16_t> bound;   // the lower bound on the turns still needed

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

// The open list as buckets, by total (cost + bound) and then by cost, since both are small numbers:
// a push and a pop are a vector's push_back and pop_back, not a heap's climb through a million
// entries. It hands out the least total first and, within it, the costliest position, which is
// nearer a solution when totals tie; within one bucket, the latest. Entries of positions reached
// again more cheaply later are skipped by the search when they come up.
class OpenList {
public:
    struct Entry {
        int total;
        int cost;
        uint32_t id;
    };

    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }

    void push(int total, int cost, uint32_t id)
    {
        const auto t = static_cast<size_t>(total);
        const auto c = static_cast<size_t>(cost);
        if (buckets_.size() <= t)
            buckets_.resize(t + 1);
        std::vector<std::vector<uint32_t>>& byCost = buckets_[t];
        if (byCost.size() <= c)
            byCost.resize(c + 1);
        byCost[c].push_back(id);
        lowest_ = std::min(lowest_, t);
        ++count_;
    }

    // Takes out the first entry; the list must not be empty.
    Entry pop()
    {
        for (;; ++lowest_) {
            std::vector<std::vector<uint32_t>>& byCost = buckets_[lowest_];
            for (size_t cost = byCost.size(); cost-- > 0;) {
                if (byCost[cost].empty())
                    continue;
                const uint32_t id = byCost[cost].back();
                byCost[cost].pop_back();
                --count_;
                return Entry{static_cast<int>(lowest_), static_cast<int>(cost), id};
            }
        }
    }

private:
    std::vector<std::vector<std::vector<uint32_t>>> buckets_;
    size_t lowest_ = 0;
    size_t count_ = 0;
};

// The level as the search sees it, read once from its cells.
struct SearchLevel {
    Board board;                   // the start; the search swaps its blocks for those of each position
    std::vector<uint8_t> start;    // the start position, in the store's form
    std::array<int, 4> counts{};   // blocks of each colour, red first
    std::array<size_t, 5> colourStart{};  // where each colour's blocks begin in a position; [4] is its width
    std::array<std::vector<uint8_t>, 4> ballsByColour;  // the ball cells, for the solved test
};

SearchLevel readLevel(const Layer& cells)
{
    SearchLevel level;
    level.board = startBoard(cells);
    for (int colour = 0; colour < 4; ++colour) {
        level.colourStart[colour] = level.start.size();
        for (int cell = 0; cell < CellCount; ++cell)
            if (level.board.blockLayer[cell] == RedBlock + colour) {
                level.start.push_back(static_cast<uint8_t>(cell));
                ++level.counts[colour];
            }
    }
    level.colourStart[4] = level.start.size();
    for (int cell = 0; cell < CellCount; ++cell)
        if (isTargetCode(level.board.groundLayer[cell]))
            level.ballsByColour[level.board.groundLayer[cell] - RedTarget].push_back(static_cast<uint8_t>(cell));
    return level;
}

// Puts a block that moved to cell `moved` back in order among its colour: position[i] is its old
// cell, and [first, last) the colour's run, which a stored position keeps sorted.
void placeMovedBlock(uint8_t* position, size_t i, size_t first, size_t last, uint8_t moved)
{
    while (i > first && position[i - 1] > moved) {
        position[i] = position[i - 1];
        --i;
    }
    while (i + 1 < last && position[i + 1] < moved) {
        position[i] = position[i + 1];
        ++i;
    }
    position[i] = moved;
}

// The pushes that lead from the start to position id, read back along the parents.
std::vector<PushMove> pathTo(const PositionStore& store, uint32_t id)
{
    std::vector<PushMove> moves;
    for (uint32_t at = id; at != 0; at = store.parent[at]) {
        const int origin = store.move[at] / 4;
        moves.push_back(PushMove{cellColumn(origin), cellRow(origin), static_cast<Direction>(store.move[at] % 4)});
    }
    std::reverse(moves.begin(), moves.end());
    return moves;
}

// Hands the caller's report the search's figures about once a second. The clock is read only every
// 1024 expansions, so that a search without a report, or a fast one, pays next to nothing for it.
class ProgressClock {
public:
    explicit ProgressClock(const ProgressReport& report) : report_(report), last_(Clock::now()) {}

    void expanded(size_t statesExpanded, size_t statesStored, int costBound)
    {
        if (!report_ || (statesExpanded & 1023) != 0)
            return;
        const auto now = Clock::now();
        if (now - last_ < std::chrono::seconds(1))
            return;
        last_ = now;
        report_(SolveProgress{statesStored, statesExpanded, costBound});
    }

private:
    using Clock = std::chrono::steady_clock;
    const ProgressReport& report_;
    Clock::time_point last_;
};

// A* from the start position: positions come off the open list least total first, and the first
// solved one to come off is reached in the least turns, since the bound never overestimates.
class Search {
public:
    Search(const Layer& cells, const SolverLimits& limits, const ProgressReport& progress)
        : level_(readLevel(cells)),
          bound_(cells),
          limits_(limits),
          clock_(progress),
          store_(level_.start.size()),
          shown_(level_.start),
          next_(level_.start.size())
    {
    }

    SolveResult run();

private:
    bool addStart();
    bool pastLimits() const;
    void show(uint32_t id);
    void expand(uint32_t id, int cost);
    void offer(uint32_t from, int origin, Direction dir, int cost);

    SearchLevel level_;
    const TurnBound bound_;
    const SolverLimits& limits_;
    ProgressClock clock_;
    PositionStore store_;
    OpenList open_;
    std::vector<uint8_t> shown_;  // the position whose blocks the board holds now
    std::vector<uint8_t> next_;   // the position a push leads to, before it is stored
    SolveResult result_;
};

SolveResult Search::run()
{
    if (level_.start.empty()) {
        result_.status = isSolvedBoard(level_.board) ? SolveStatus::Solved : SolveStatus::Unsolvable;
        return result_;
    }
    if (!addStart()) {
        result_.status = SolveStatus::Unsolvable;
        result_.statesStored = store_.size();
        return result_;
    }
    result_.status = SolveStatus::Unsolvable;  // unless a solved position comes off the list
    while (!open_.empty()) {
        const OpenList::Entry entry = open_.pop();
        if (entry.cost != store_.cost[entry.id])
            continue;  // reached more cheaply since this entry was made
        if (isSolvedPosition(store_.position(entry.id), level_.ballsByColour, level_.counts)) {
            result_.status = SolveStatus::Solved;
            result_.par = entry.cost;
            result_.moves = pathTo(store_, entry.id);
            break;
        }
        ++result_.statesExpanded;
        clock_.expanded(result_.statesExpanded, store_.size(), entry.total);
        expand(entry.id, entry.cost);
        if (pastLimits()) {
            result_.status = SolveStatus::Unknown;
            break;
        }
    }
    result_.statesStored = store_.size();
    return result_;
}

// Stores the start and opens the search from it; false when its bound shows no ball arrangement
// can ever be reached.
bool Search::addStart()
{
    bool isNew = false;
    store_.findOrAdd(level_.start.data(), isNew);
    store_.bound[0] = static_cast<uint16_t>(bound_.estimatePosition(level_.start.data(), level_.counts));
    if (store_.bound[0] == TurnBound::Unreachable)
        return false;
    open_.push(store_.bound[0], 0, 0);
    return true;
}

// The search gives up, answering "unknown", once it holds too many positions or too much memory.
// An open entry is counted at 8 bytes: its 4-byte number and its share of the buckets' spare room.
bool Search::pastLimits() const
{
    const size_t memory = store_.bytesUsed() + open_.size() * sizeof(uint64_t);
    return store_.size() >= limits_.maxStates || memory >= limits_.maxMemoryBytes;
}

// Sets the board to position id. Its ground never changes, so only the blocks of the position
// shown last are swapped for this one's.
void Search::show(uint32_t id)
{
    const uint8_t* position = store_.position(id);
    moveBlocks(level_.board, shown_, position, level_.counts);
    std::copy(position, position + shown_.size(), shown_.begin());
}

// Tries every push of every block of position id, reached in `cost` turns, through the game's rule.
void Search::expand(uint32_t id, int cost)
{
    show(id);
    const uint8_t* here = shown_.data();
    const size_t width = shown_.size();
    for (size_t colour = 0; colour < 4; ++colour) {
        const size_t first = level_.colourStart[colour];
        const size_t last = level_.colourStart[colour + 1];
        for (size_t i = first; i < last; ++i) {
            const int origin = here[i];
            for (Direction dir : AllDirections) {
                const PushOutcome outcome = resolvePush(level_.board, cellColumn(origin), cellRow(origin), dir);
                if (outcome.turns == 0 || outcome.finalCell == origin)
                    continue;  // a push that leaves the position as it was gains nothing
                const int nextCost = cost + outcome.turns;
                if (nextCost >= CostLimit)
                    continue;
                std::copy(here, here + width, next_.data());
                placeMovedBlock(next_.data(), i, first, last, static_cast<uint8_t>(outcome.finalCell));
                offer(id, origin, dir, nextCost);
            }
        }
    }
}

// Records that next_ can be reached from position `from` by pushing the block on origin towards
// dir, in `cost` turns in all, and opens it when that is the cheapest way known.
void Search::offer(uint32_t from, int origin, Direction dir, int cost)
{
    bool isNew = false;
    const uint32_t to = store_.findOrAdd(next_.data(), isNew);
    if (isNew)
        store_.bound[to] = static_cast<uint16_t>(bound_.estimatePosition(next_.data(), level_.counts));
    else if (cost >= store_.cost[to])
        return;
    store_.cost[to] = static_cast<uint16_t>(cost);
    store_.parent[to] = from;
    store_.move[to] = static_cast<uint16_t>(origin * 4 + dir);
    // Beyond the largest cost a position can carry, a total is no use either.
    const int total = cost + store_.bound[to];
    if (store_.bound[to] != TurnBound::Unreachable && total < CostLimit)
        open_.push(total, cost, to);
}

}  // namespace

SolveResult solveLevel(const Layer& cells, const SolverLimits& limits, const ProgressReport& progress)
{
    return Search(cells, limits, progress).run();
}
