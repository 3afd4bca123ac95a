// Local search for deeper levels: room changes, the rules of a clean level, and the climb itself.
#include "levels/deepen.h"

#include <algorithm>

#include "core/rule.h"
#include "levels/pack_check.h"
#include "levels/variants.h"

namespace {

// TurnArrow uses an arrow's code minus ArrowRight as an index into this table, so the order here
// must stay that of the codes.
constexpr uint8_t Arrows[4] = {ArrowRight, ArrowDown, ArrowLeft, ArrowUp};

bool isPiece(uint8_t code) { return code != Empty; }

// The cells inside the room that hold one of the codes the test accepts.
template <class Test>
std::vector<int> cellsWhere(const Layer& cells, const Room& room, Test&& test)
{
    std::vector<int> found;
    for (int cell = 0; cell < CellCount; ++cell)
        if (room.contains(cell) && test(cells[cell]))
            found.push_back(cell);
    return found;
}

// The list must not be empty: there would be no cell to draw. Callers test for that first.
int pick(const std::vector<int>& cells, SplitMix& random)
{
    return cells[static_cast<size_t>(random.below(static_cast<int>(cells.size())))];
}

struct Census {
    std::array<int, 4> blocks{}, balls{};
    int allBlocks = 0;
};

// Counts over the whole board, not just the room. The colour index is the distance from the red
// code, 0 to 3, the same for blocks and balls, so the two arrays can be compared colour by colour.
Census census(const Layer& cells)
{
    Census count;
    for (uint8_t code : cells) {
        if (isBlockCode(code)) {
            ++count.blocks[code - RedBlock];
            ++count.allBlocks;
        } else if (isTargetCode(code)) {
            ++count.balls[code - RedTarget];
        }
    }
    return count;
}

// Puts a piece on a random floor cell of the room; false when the room has none.
bool place(Layer& cells, const Room& room, uint8_t code, SplitMix& random)
{
    const std::vector<int> floor = cellsWhere(cells, room, [](uint8_t c) { return c == Empty; });
    if (floor.empty())
        return false;
    cells[pick(floor, random)] = code;
    return true;
}

bool removeOne(Layer& cells, const Room& room, uint8_t code, SplitMix& random)
{
    // Only cells inside the room are searched, so removing a stone never opens the wall around it.
    const std::vector<int> found = cellsWhere(cells, room, [code](uint8_t c) { return c == code; });
    if (found.empty())
        return false;
    cells[pick(found, random)] = Empty;
    return true;
}

// Every push of a solution replayed: where the pushed block rested, what the push cost, and which
// block it was (blocks numbered in board order at the start).
struct TracedPush {
    int block = 0;
    PushOutcome outcome;
};

// Plays the moves on a board of its own and fills startCells, whose index is the block's number.
// blockAt follows each block from cell to cell, so a later push can be tied to the block's
// starting cell; -1 marks a cell without a block.
std::vector<TracedPush> tracePushes(const Layer& cells, const std::vector<PushMove>& moves, std::vector<int>& startCells)
{
    Board board = startBoard(cells);
    std::array<int, CellCount> blockAt;
    blockAt.fill(-1);
    startCells.clear();
    for (int cell = 0; cell < CellCount; ++cell)
        if (isBlockCode(board.blockLayer[cell])) {
            blockAt[cell] = static_cast<int>(startCells.size());
            startCells.push_back(cell);
        }
    std::vector<TracedPush> traced;
    for (const PushMove& move : moves) {
        const int cell = cellIndex(move.column, move.row);
        const PushOutcome outcome = resolvePush(board, move.column, move.row, move.dir);
        // Recorded before the test below, so a push that fails is the last entry of the trace. If
        // it was also the last move, the trace still has full length.
        traced.push_back(TracedPush{blockAt[cell], outcome});
        if (outcome.turns == 0 || blockAt[cell] < 0)
            break;  // not a solution of this level; the callers see the short trace
        applyPush(board, cell, outcome.finalCell);
        const int block = blockAt[cell];
        // Cleared before the new cell is set: should a push end on the cell it started from, the
        // other order would lose the block.
        blockAt[cell] = -1;
        blockAt[outcome.finalCell] = block;
    }
    return traced;
}

// Replays pushes from..to on a board and tells whether each gives the outcome of the full replay.
// The board after the replay is left in `after` when asked for.
bool replaysAlike(Board board, const std::vector<PushMove>& moves, const std::vector<TracedPush>& traced, size_t from,
                  size_t to, Board* after = nullptr)
{
    // The board is a copy, so the caller's own stays as it was, and `after` may even point to the
    // board that was passed in. On a mismatch `after` is not written.
    for (size_t n = from; n < to; ++n) {
        const PushOutcome outcome = resolvePush(board, moves[n].column, moves[n].row, moves[n].dir);
        if (outcome.finalCell != traced[n].outcome.finalCell || outcome.turns != traced[n].outcome.turns)
            return false;
        applyPush(board, cellIndex(moves[n].column, moves[n].row), outcome.finalCell);
    }
    if (after)
        *after = board;
    return true;
}

}  // namespace

Room centredRoom(int width, int height)
{
    // When the spare cells do not halve evenly, the division rounds down and the extra one falls
    // to the right or below.
    return Room{(BoardSize - width) / 2, (BoardSize - height) / 2, width, height};
}

Layer emptyRoom(const Room& room)
{
    Layer cells{};
    // Both loops run one cell past the room at each end, so the corners are closed too. A room
    // with left 1 and width 13 gets walls in columns 0 and 14; the room therefore needs a margin
    // of one cell on every side.
    for (int c = room.left - 1; c <= room.left + room.width; ++c) {
        cells[cellIndex(c, room.top - 1)] = Stone;
        cells[cellIndex(c, room.top + room.height)] = Stone;
    }
    for (int r = room.top - 1; r <= room.top + room.height; ++r) {
        cells[cellIndex(room.left - 1, r)] = Stone;
        cells[cellIndex(room.left + room.width, r)] = Stone;
    }
    return cells;
}

// Reports the first fault found; the later tests lean on the earlier ones, as the block count is
// compared with a colour count already known to be in range.
const char* DeepenKnobs::fault() const
{
    if (colours < 1 || colours > 4)
        return "--colours must be 1 to 4";
    if (blocks < colours || blocks > 12)
        return "--blocks must be at least the colours and at most 12";
    if (minBlocks != 0 && (minBlocks < colours || minBlocks > blocks))
        return "--min-blocks must lie between the colours and --blocks";
    if (width < 3 || width > 13 || height < 3 || height > 13)
        return "--room must be 3 to 13 cells each way";
    // Blocks count twice because the first candidate gives each one a ball. The default knobs need
    // 12 + 2 + 1 + 12 = 27 of 121 cells.
    if (stones < 0 || arrows < 0 || fixedBlocks < 0 || stones + arrows + fixedBlocks + 2 * blocks > width * height)
        return "the room is too small for the pieces asked";
    if (iterations < 0)
        return "--iterations must be 0 or more";
    // Written as a negated range so that a NaN, which fails every comparison, is refused as well.
    if (!(minVariety >= 0 && minVariety <= 1))
        return "--min-variety must be 0 to 1";
    return "";
}

int pieceCount(const Layer& cells, const Room& room)
{
    return static_cast<int>(cellsWhere(cells, room, isPiece).size());
}

// Each case gathers its possible cells first and writes only once it has one, which is why a false
// return leaves the cells untouched. The limits on blocks and balls come from a census taken
// before the change.
bool mutate(Layer& cells, const Room& room, const DeepenKnobs& knobs, Mutation kind, SplitMix& random)
{
    const Census count = census(cells);
    const int fewestBlocks = knobs.minBlocks > 0 ? knobs.minBlocks : knobs.blocks;
    switch (kind) {
    case Mutation::MovePiece: {
        const std::vector<int> pieces = cellsWhere(cells, room, isPiece);
        const std::vector<int> floor = cellsWhere(cells, room, [](uint8_t c) { return c == Empty; });
        if (pieces.empty() || floor.empty())
            return false;
        // The floor was listed while the piece still stood on its cell, so the piece cannot land
        // where it was.
        const int from = pick(pieces, random);
        cells[pick(floor, random)] = cells[from];
        cells[from] = Empty;
        return true;
    }
    case Mutation::AddStone: return place(cells, room, Stone, random);
    case Mutation::RemoveStone: return removeOne(cells, room, Stone, random);
    case Mutation::AddFixed: return place(cells, room, FixedBlock, random);
    case Mutation::RemoveFixed: return removeOne(cells, room, FixedBlock, random);
    case Mutation::AddArrow: return place(cells, room, Arrows[random.below(4)], random);
    case Mutation::RemoveArrow: {
        const std::vector<int> arrows = cellsWhere(cells, room, isArrowCode);
        if (arrows.empty())
            return false;
        cells[pick(arrows, random)] = Empty;
        return true;
    }
    case Mutation::TurnArrow: {
        const std::vector<int> arrows = cellsWhere(cells, room, isArrowCode);
        if (arrows.empty())
            return false;
        const int cell = pick(arrows, random);
        // A turn of 1 to 3 steps never gives the same direction again. An arrow at index 2 turned
        // by 3 becomes (2 + 3) % 4 = 1, so left turns to down.
        const int turn = 1 + random.below(3);
        cells[cell] = Arrows[(cells[cell] - ArrowRight + turn) % 4];
        return true;
    }
    case Mutation::AddBlock:
        if (count.allBlocks >= knobs.blocks)
            return false;
        return place(cells, room, static_cast<uint8_t>(RedBlock + random.below(knobs.colours)), random);
    case Mutation::RemoveBlock: {
        if (count.allBlocks <= fewestBlocks)
            return false;
        // A colour can spare a block only while it has more than its balls need, and more than
        // one. With 3 blocks and 2 balls one may go; with 2 and 2, or 1 and 0, none may.
        const std::vector<int> spare = cellsWhere(cells, room, [&](uint8_t c) {
            return isBlockCode(c) && count.blocks[c - RedBlock] > std::max(1, count.balls[c - RedBlock]);
        });
        if (spare.empty())
            return false;
        cells[pick(spare, random)] = Empty;
        return true;
    }
    case Mutation::AddBall: {
        // This list holds colour numbers rather than cells; pick() serves for both. A colour with
        // as many balls as blocks is left out, since another ball could not be filled.
        std::vector<int> colours;
        for (int colour = 0; colour < knobs.colours; ++colour)
            if (count.blocks[colour] > count.balls[colour])
                colours.push_back(colour);
        if (colours.empty())
            return false;
        return place(cells, room, static_cast<uint8_t>(RedTarget + pick(colours, random)), random);
    }
    case Mutation::RemoveBall: {
        const std::vector<int> spare =
            cellsWhere(cells, room, [&](uint8_t c) { return isTargetCode(c) && count.balls[c - RedTarget] > 1; });
        if (spare.empty())
            return false;
        cells[pick(spare, random)] = Empty;
        return true;
    }
    }
    return false;
}

// Blocks are told apart by their number in the trace, not by cell, so one that is pushed and later
// returns to its start still counts as moved. If the trace stops early, blocks due to move later
// are listed as idle.
std::vector<int> idleBlocks(const Layer& cells, const std::vector<PushMove>& moves)
{
    std::vector<int> startCells;
    const std::vector<TracedPush> traced = tracePushes(cells, moves, startCells);
    std::vector<bool> moved(startCells.size(), false);
    for (const TracedPush& push : traced)
        if (push.block >= 0 && push.outcome.turns > 0)
            moved[static_cast<size_t>(push.block)] = true;
    std::vector<int> idle;
    for (size_t b = 0; b < startCells.size(); ++b)
        if (!moved[b])
            idle.push_back(startCells[b]);
    return idle;
}

// Tries each split point in turn and returns the smallest k that passes all the replays. Fewer
// than two moves leave nothing to split and give -1, as do moves that do not replay on this level.
int independentSplit(const Layer& cells, const std::vector<PushMove>& moves)
{
    std::vector<int> startCells;
    const std::vector<TracedPush> traced = tracePushes(cells, moves, startCells);
    if (traced.size() != moves.size())
        return -1;
    // The length test alone misses a last push that fails, because that push is in the trace too.
    for (const TracedPush& push : traced)
        if (push.block < 0 || push.outcome.turns == 0)
            return -1;
    // lastPush[b] and firstPush[b]: where each block is pushed for the last and the first time.
    const size_t blocks = startCells.size();
    std::vector<int> firstPush(blocks, -1), lastPush(blocks, -1);
    for (size_t n = 0; n < traced.size(); ++n) {
        const auto b = static_cast<size_t>(traced[n].block);
        if (firstPush[b] < 0)
            firstPush[b] = static_cast<int>(n);
        lastPush[b] = static_cast<int>(n);
    }
    Board whole = startBoard(cells);
    for (size_t k = 1; k < moves.size(); ++k) {
        // Comes before any `continue`, so that `whole` always holds the board after exactly k
        // pushes, even when earlier split points were passed over.
        applyPush(whole, cellIndex(moves[k - 1].column, moves[k - 1].row), traced[k - 1].outcome.finalCell);
        // The sets are disjoint when no block pushed before k is pushed again from k on.
        bool disjoint = true;
        // For pushes of blocks 0, 0, 1 the split at k = 1 fails, as block 0 is last pushed at
        // index 1, while k = 2 passes. For 0, 1, 0 no split passes.
        for (size_t n = 0; n < k && disjoint; ++n)
            if (lastPush[static_cast<size_t>(traced[n].block)] >= static_cast<int>(k))
                disjoint = false;
        if (!disjoint)
            continue;
        // Blocks of the first part: pushed before k. Blocks of the rest: pushed from k on. Blocks
        // never pushed belong to neither and stay on the board for both replays.
        Board first = startBoard(cells);
        // Blocks that are never pushed keep firstPush at -1, below any k, and so stay on the
        // board.
        for (size_t b = 0; b < blocks; ++b)
            if (firstPush[b] >= static_cast<int>(k))
                first.blockLayer[startCells[b]] = Empty;
        Board rest = whole;
        // Clears every resting place of the first part, including those a block later left. A
        // block of the rest cannot stand on one, because it has not moved yet and the cell was
        // free when the push ended there.
        for (size_t n = 0; n < k; ++n)
            rest.blockLayer[traced[n].outcome.finalCell] = Empty;
        if (!replaysAlike(first, moves, traced, 0, k) || !replaysAlike(rest, moves, traced, k, moves.size()))
            continue;
        // The other way round: the rest from the start, then the first part.
        Board swapped = startBoard(cells);
        // The argument is copied before the call writes through the pointer, so `swapped` can be
        // both start and result. The second replay then goes on from the board the rest left
        // behind.
        if (replaysAlike(swapped, moves, traced, k, moves.size(), &swapped) &&
            replaysAlike(swapped, moves, traced, 0, k))
            return static_cast<int>(k);
    }
    return -1;
}

const char* verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Clean: return "clean";
    case Verdict::Faulty: return "faulty";
    case Verdict::Unsolvable: return "unsolvable";
    case Verdict::Unknown: return "over the position limit";
    case Verdict::IdleBlock: return "a block never moves";
    case Verdict::Splits: return "independent parts";
    case Verdict::LowVariety: return "variety below the minimum";
    case Verdict::Variant: return "a variant of a kept level";
    }
    return "?";
}

// The rules run in order and the first one broken names the verdict. The structure test comes
// first to spare the solver a level that cannot count, and the rules after the solver need its
// moves. Par and moves are filled in for every solved level, whatever its verdict.
Evaluation evaluateLevel(const Layer& cells, const SolverLimits& limits, const std::vector<Layer>& kept,
                         double minVariety)
{
    Evaluation evaluation;
    PackLevel level;
    level.cells = cells;
    if (!structureFaults(level).empty()) {
        evaluation.verdict = Verdict::Faulty;
        return evaluation;
    }
    SolveResult solved = solveLevel(cells, limits);
    evaluation.statesStored = solved.statesStored;
    if (solved.status != SolveStatus::Solved) {
        // Any status other than solved or unsolvable ends up as Unknown: the level was not
        // decided.
        evaluation.verdict = solved.status == SolveStatus::Unsolvable ? Verdict::Unsolvable : Verdict::Unknown;
        return evaluation;
    }
    evaluation.par = solved.par;
    evaluation.moves = std::move(solved.moves);
    // From here on the moves are read from the evaluation, since those in `solved` have been moved
    // away.
    if (!idleBlocks(cells, evaluation.moves).empty())
        evaluation.verdict = Verdict::IdleBlock;
    else if (independentSplit(cells, evaluation.moves) >= 0)
        evaluation.verdict = Verdict::Splits;
    else if (solutionVariety(evaluation.moves) < minVariety)
        evaluation.verdict = Verdict::LowVariety;
    else if (isVariantOfAny(cells, kept))
        evaluation.verdict = Verdict::Variant;
    else
        evaluation.verdict = Verdict::Clean;
    return evaluation;
}

// Draws random rooms until evaluateLevel() finds one clean, then changes copies of it with
// mutate() and judges each copy by the same rules, so the room held is clean at every step. The
// knobs must already pass fault(): with no colours, for one, the dealing of blocks would divide by
// zero. `stats` is added to, not reset, so it can gather several calls, and `result` is written
// only on success.
bool deepenLevel(const DeepenKnobs& knobs, uint64_t seed, const std::vector<Layer>& kept, DeepLevel& result,
                 DeepenStats& stats, const std::function<bool(const DeepenProgress&)>& stop)
{
    // Every random choice below draws from this one generator, so adding, dropping or reordering a
    // draw changes what a given seed leads to.
    SplitMix random(seed);
    const Room room = centredRoom(knobs.width, knobs.height);

    // The first candidate: every block with a ball of its own, so that none starts idle; the climb
    // may take balls away later and leave blocks that serve only as stoppers.
    Evaluation best;
    Layer current{};
    bool found = false;
    for (int attempt = 0; attempt < 200 && !found; ++attempt) {
        current = emptyRoom(room);
        bool placed = true;
        // Once a piece finds no floor, `placed` stays false and the remaining calls are skipped.
        // The attempt is still used up, but adds no verdict to the statistics.
        for (int n = 0; n < knobs.stones; ++n)
            placed = placed && place(current, room, Stone, random);
        for (int n = 0; n < knobs.fixedBlocks; ++n)
            placed = placed && place(current, room, FixedBlock, random);
        for (int n = 0; n < knobs.arrows; ++n)
            placed = placed && place(current, room, Arrows[random.below(4)], random);
        for (int n = 0; n < knobs.blocks; ++n) {
            // Colours are dealt in turn so that each gets a block and a ball: 5 blocks in 3
            // colours come out as 2, 2 and 1. This needs at least as many blocks as colours.
            const auto colour = static_cast<uint8_t>(n % knobs.colours);
            placed = placed && place(current, room, static_cast<uint8_t>(RedBlock + colour), random);
            placed = placed && place(current, room, static_cast<uint8_t>(RedTarget + colour), random);
        }
        if (!placed)
            continue;
        best = evaluateLevel(current, knobs.limits, kept, knobs.minVariety);
        ++stats.verdicts[static_cast<size_t>(best.verdict)];
        found = best.verdict == Verdict::Clean;
    }
    if (!found)
        return false;
    int bestPieces = pieceCount(current, room);

    DeepenProgress progress;
    progress.bestPar = best.par;
    for (long long iteration = 0; iteration < knobs.iterations; ++iteration) {
        progress.iteration = iteration;
        progress.bestPar = best.par;
        // The pointers refer to the climb's own variables, which a later improvement overwrites; a
        // `stop` that wants to keep the level must copy it.
        progress.bestCells = &current;
        progress.bestMoves = &best.moves;
        if (stop && stop(progress))
            break;
        // Mostly one change, sometimes a few at once to cross a valley that single changes cannot.
        Layer candidate = current;
        int changes = 1;
        // Each further change has a chance of one in three, up to four in all: one change in 18 of
        // 27 cases, two in 6, three in 2 and four in 1.
        while (changes < 4 && random.below(3) == 0)
            ++changes;
        int made = 0;
        // A kind that is not possible in this room uses up a try but makes no change; the limit of
        // 20 keeps a cramped room from holding the loop.
        for (int tries = 0; made < changes && tries < 20; ++tries)
            if (mutate(candidate, room, knobs, static_cast<Mutation>(random.below(MutationKinds)), random))
                ++made;
        // Several changes can cancel out, such as a stone added and then removed, and solving the
        // same room again would tell nothing. The iteration counts all the same.
        if (made == 0 || candidate == current)
            continue;
        Evaluation evaluation = evaluateLevel(candidate, knobs.limits, kept, knobs.minVariety);
        ++stats.verdicts[static_cast<size_t>(evaluation.verdict)];
        if (evaluation.verdict != Verdict::Clean)
            continue;
        const int pieces = pieceCount(candidate, room);
        // A room with equal par and equally many pieces is taken too, which lets the climb drift
        // across level ground, but is not counted as an improvement. From par 20 with 25 pieces,
        // 20 with 25 is taken uncounted, 20 with 24 is counted, and 20 with 26 is refused.
        if (evaluation.par > best.par || (evaluation.par == best.par && pieces <= bestPieces)) {
            if (evaluation.par > best.par || pieces < bestPieces)
                ++stats.improvements;
            current = candidate;
            best = std::move(evaluation);
            bestPieces = pieces;
        } else {
            ++stats.notDeeper;
        }
    }
    // Without any accepted change, or when stopped at once, this is the clean room the climb
    // started from.
    result.cells = current;
    result.par = best.par;
    result.moves = best.moves;
    return true;
}
