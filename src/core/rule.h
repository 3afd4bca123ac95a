// The rule of the puzzle: how a pushed block slides, where arrows send it,
// what a push costs in turns, and when a level is solved. Pure code over a
// Board; the game's animation, the level tools and the solver all call it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/board.h"

// How many free cells the block at (column, row) can travel in dir before an
// obstacle, another block or the board's edge stops it; 0 when it cannot move, and for
// a cell off the board or a direction other than 0 to 3.
// vacatedCell names a cell whose block counts as gone (the pushed block's
// starting cell while a push is worked out without moving it); -1 for none.
int slideDistance(const Board& board, int column, int row, Direction dir, int vacatedCell = -1);

// One straight stretch of a push that moved the block at least one cell.
struct PushLeg {
    Direction direction;
    std::vector<int> cells;  // the cells entered, in order, as cellIndex values
};

// Everything a push does: the legs in order (each one a turn) and where the block rests.
struct PushTrace {
    int originCell = 0;
    int finalCell = 0;
    int turns = 0;
    std::vector<PushLeg> legs;
};

// Just the result of a push, for searches that do not need the path.
struct PushOutcome {
    int finalCell = 0;
    int turns = 0;  // 0 when nothing moved
};

// Works out the push of the block at (column, row) in dir without changing the board.
// A cell without a block, or a block that cannot move, gives 0 turns and no legs;
// so do a cell off the board (its origin and final cell are -1) and a direction other than 0 to 3.
// A push that arrows would send round for ever ends as soon as the block would
// start a leg it already started (same cell, same direction) during this push.
PushTrace tracePush(const Board& board, int column, int row, Direction dir);
PushOutcome resolvePush(const Board& board, int column, int row, Direction dir);

// Applies a worked-out push to the block layer: the block leaves its origin and stands on finalCell.
void applyPush(Board& board, int originCell, int finalCell);
void applyPush(Layer& blockLayer, int originCell, int finalCell);

// Calls visit(next, turns) for every push of the board that moves a block, with the board it
// leads to and what it costs: the moves of a plain search over whole boards.
template <class Visit>
void forEachMovingPush(const Board& board, Visit&& visit)
{
    for (int cell = 0; cell < CellCount; ++cell) {
        if (!isBlockCode(board.blockLayer[cell]))
            continue;
        for (Direction dir : {DirLeft, DirRight, DirUp, DirDown}) {
            const PushOutcome outcome = resolvePush(board, cellColumn(cell), cellRow(cell), dir);
            if (outcome.turns == 0)
                continue;
            Board next = board;
            applyPush(next, cell, outcome.finalCell);
            visit(next, outcome.turns);
        }
    }
}

// True when the ground is a red, blue, green or yellow ball and the block standing on it is of
// the ball's colour: that block is home. The mixed ball asks for nothing, so nothing is home on it.
constexpr bool isBlockHome(uint8_t ground, uint8_t block)
{
    return isTargetCode(ground) && block == blockForTarget(ground);
}

// True when every red, blue, green and yellow ball carries a block of its colour.
bool isSolvedBoard(const Board& board);

// Moves the block codes 2 to 5 of a freshly read level out of the ground into the block layer.
void splitLayers(Board& board);

// The board of a level as the game sets it up: blocks split off the ground.
Board startBoard(const Layer& cells);

// The turn counter of an attempt stops here, and so does every par and record the game can show.
constexpr uint16_t MaxTurnCount = 999;

// A count beats the stored record when there is none yet (0) or the record is higher.
constexpr bool isNewRecord(uint16_t turns, uint16_t record) { return record == 0 || record > turns; }

// The part of a level in play that pushes change: where the blocks stand, the cursor and the
// turns counted so far. The ground stays the level's own from its start to its end.
struct LevelPosition {
    Layer blockLayer{};
    Cursor cursor;
    uint16_t turnCount = 0;
};

constexpr bool operator==(const Cursor& a, const Cursor& b) { return a.column == b.column && a.row == b.row; }
bool operator==(const LevelPosition& a, const LevelPosition& b);

// Where the cursor goes in a push: it stays on the cell where the push began, or it
// follows the block to each cell it enters.
enum class PushMode : uint8_t { CursorStays, CursorFollows };

// One cell step of a push played out on a position: the block moves from `from` to `to`, a
// step that begins a leg counts a turn (never past MaxTurnCount), and a following cursor
// moves onto `to`. The turn cap and the cursor-follow rule live here and nowhere else.
void stepPosition(LevelPosition& position, int from, int to, bool beginsLeg, PushMode mode);

// Plays a worked-out push out on a copy of `from`, one cell step at a time, calling
// show(position) after each step, and returns the position it ends in (`from` when the
// trace has no legs). The animation shows these positions; the push's result is the last.
template <class Show>
LevelPosition walkPositions(const LevelPosition& from, const PushTrace& trace, PushMode mode, Show&& show)
{
    LevelPosition position = from;
    int at = trace.originCell;
    for (const PushLeg& leg : trace.legs) {
        bool beginsLeg = true;
        for (int cell : leg.cells) {
            stepPosition(position, at, cell, beginsLeg, mode);
            show(static_cast<const LevelPosition&>(position));
            beginsLeg = false;
            at = cell;
        }
    }
    return position;
}

// A push command worked out whole: the position it leads to, and the legs the block takes on
// the way, which the game plays back cell by cell. No legs: nothing moved, and after is the
// position it started from.
struct PushTransition {
    LevelPosition after;
    PushTrace trace;
};

// The push of the block under the cursor in dir: each leg adds a turn (the count stops at
// MaxTurnCount), and when the cursor follows it ends on the block's last cell.
PushTransition pushTransition(const Layer& groundLayer, const LevelPosition& from, Direction dir, PushMode mode);
