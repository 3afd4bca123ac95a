// The slide rule, the solved test and the level set-up split, written once.
#include "core/rule.h"

#include <algorithm>
#include <cstdint>

namespace {

// Walks one push, calling onLegStart(direction) when a moving leg begins and
// onStep(cell) for every cell entered. The game, the tools and the solver all
// see pushes through this one walk.
template <class OnLegStart, class OnStep>
PushOutcome walkPush(const Board& board, int column, int row, Direction dir, OnLegStart&& onLegStart, OnStep&& onStep)
{
    // The tools hand in cells and directions from their users: anything else moves nothing. A cell
    // off the board has no index (column + 15 * row could even overflow), so it ends on -1.
    if (!isOnBoard(column, row))
        return PushOutcome{-1, 0};
    const int origin = cellIndex(column, row);
    PushOutcome outcome{origin, 0};
    if (!isDirection(dir) || !isBlockCode(board.blockLayer[origin]))
        return outcome;

    // A leg is known by the cell it starts from and its direction; meeting one
    // again means arrows would send the block round the same path for ever.
    // Most pushes are one leg, so the record is only cleared once a turn happens.
    constexpr int LegKeyWords = (CellCount * 4 + 63) / 64;
    uint64_t legsStarted[LegKeyWords];  // cleared at the first turn, not before
    int firstLegKey = -1;
    bool recording = false;
    int c = column;
    int r = row;
    Direction d = dir;
    for (;;) {
        const int legKey = cellIndex(c, r) * 4 + d;
        if (firstLegKey < 0) {
            firstLegKey = legKey;
        } else {
            if (!recording) {
                std::fill(legsStarted, legsStarted + LegKeyWords, 0);
                legsStarted[firstLegKey / 64] |= uint64_t{1} << (firstLegKey % 64);
                recording = true;
            }
            const uint64_t bit = uint64_t{1} << (legKey % 64);
            if (legsStarted[legKey / 64] & bit)
                break;
            legsStarted[legKey / 64] |= bit;
        }

        const int distance = slideDistance(board, c, r, d, origin);
        if (distance <= 0)
            break;
        ++outcome.turns;
        onLegStart(d);

        bool turned = false;
        for (int step = 0; step < distance && !turned; ++step) {
            c += columnStep(d);
            r += rowStep(d);
            onStep(cellIndex(c, r));
            const uint8_t ground = board.groundLayer[cellIndex(c, r)];
            if (turnsBlock(ground, d)) {
                d = arrowDirection(ground);
                turned = true;
            }
        }
        if (!turned)
            break;
    }
    outcome.finalCell = cellIndex(c, r);
    return outcome;
}

}  // namespace

int slideDistance(const Board& board, int column, int row, Direction dir, int vacatedCell)
{
    if (!isOnBoard(column, row) || !isDirection(dir))
        return 0;
    int cell = cellIndex(column, row);
    if (isObstacleGround(board.groundLayer[cell]))
        return -1;
    // The cells before the board's edge in dir, walked as steps through the flat layers.
    const int toEdge = dir == DirLeft ? column : dir == DirRight ? BoardSize - 1 - column : dir == DirUp ? row : BoardSize - 1 - row;
    const int step = columnStep(dir) + rowStep(dir) * BoardSize;
    for (int count = 0; count < toEdge; ++count) {
        cell += step;
        if (isObstacleGround(board.groundLayer[cell]) || (cell != vacatedCell && board.blockLayer[cell] > 1))
            return count;
    }
    return toEdge;
}

PushTrace tracePush(const Board& board, int column, int row, Direction dir)
{
    PushTrace trace;
    const PushOutcome outcome = walkPush(
        board, column, row, dir, [&](Direction d) { trace.legs.push_back(PushLeg{d, {}}); },
        [&](int cell) { trace.legs.back().cells.push_back(cell); });
    trace.originCell = isOnBoard(column, row) ? cellIndex(column, row) : -1;
    trace.finalCell = outcome.finalCell;
    trace.turns = outcome.turns;
    return trace;
}

PushOutcome resolvePush(const Board& board, int column, int row, Direction dir)
{
    return walkPush(board, column, row, dir, [](Direction) {}, [](int) {});
}

void applyPush(Layer& blockLayer, int originCell, int finalCell)
{
    if (originCell == finalCell)
        return;
    blockLayer[finalCell] = blockLayer[originCell];
    blockLayer[originCell] = Empty;
}

void applyPush(Board& board, int originCell, int finalCell) { applyPush(board.blockLayer, originCell, finalCell); }

bool isSolvedBoard(const Board& board)
{
    for (int cell = 0; cell < CellCount; ++cell) {
        const uint8_t ground = board.groundLayer[cell];
        if (isTargetCode(ground) && !isBlockHome(ground, board.blockLayer[cell]))
            return false;
    }
    return true;
}

void splitLayers(Board& board)
{
    for (int cell = 0; cell < CellCount; ++cell) {
        const uint8_t ground = board.groundLayer[cell];
        if (isBlockCode(ground)) {
            board.blockLayer[cell] = ground;
            board.groundLayer[cell] = Empty;
        } else {
            board.blockLayer[cell] = Empty;
        }
    }
}

Board startBoard(const Layer& cells)
{
    Board board;
    board.groundLayer = cells;
    splitLayers(board);
    return board;
}

bool operator==(const LevelPosition& a, const LevelPosition& b)
{
    return a.blockLayer == b.blockLayer && a.cursor == b.cursor && a.turnCount == b.turnCount;
}

void stepPosition(LevelPosition& position, int from, int to, bool beginsLeg, PushMode mode)
{
    if (beginsLeg && position.turnCount < MaxTurnCount)
        ++position.turnCount;
    applyPush(position.blockLayer, from, to);
    // The block travels along a row or a column, so the other coordinate already matches.
    if (mode == PushMode::CursorFollows)
        position.cursor = Cursor{cellColumn(to), cellRow(to)};
}

PushTransition pushTransition(const Layer& groundLayer, const LevelPosition& from, Direction dir, PushMode mode)
{
    const Board board{groundLayer, from.blockLayer};
    PushTransition transition{from, tracePush(board, from.cursor.column, from.cursor.row, dir)};
    transition.after = walkPositions(from, transition.trace, mode, [](const LevelPosition&) {});
    return transition;
}
