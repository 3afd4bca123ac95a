// The level in play as a value: a push worked out as a transition with its legs, and the
// bounded history of positions that undo steps back through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/history.h"
#include "core/rule.h"
#include "support/board_rows.h"

namespace {

// Checks that pushTransition turns a position and a push into a trace and a next position, and
// that the history hands earlier positions back. The push tests share ThroughArrows, a path of ten
// cells in three legs worked out by hand, and several checks compare whole positions, so a stray
// change to a block, the cursor or the count shows up. walkPositions has to replay the same trace
// and arrive at the same end. The history tests need no board: they remember numbered positions
// and take them back from the newest.
LevelPosition startOf(const Board& board, Cursor cursor, uint16_t turns = 0)
{
    return LevelPosition{board.blockLayer, cursor, turns};
}

// Pushed left from (5, 2), the red block turns down on the arrow at (2, 2), right on the
// arrow at (2, 6) and stops against the stone at (6, 6): three legs.
const std::vector<std::string> ThroughArrows = {"", "", "..v..R", "", "", "", "..>...#"};

TEST(PushTransition, ThroughArrowsHasItsLegsAndTheNextPosition)
{
    const Board board = boardFromRows(ThroughArrows);
    const LevelPosition from = startOf(board, {5, 2}, 7);
    // The mode may change only where the cursor ends, so the same legs, blocks and count are
    // expected in both rounds.
    for (const PushMode mode : {PushMode::CursorStays, PushMode::CursorFollows}) {
        const bool follows = mode == PushMode::CursorFollows;
        SCOPED_TRACE(follows ? "cursor follows" : "cursor stays");
        const PushTransition transition = pushTransition(board.groundLayer, from, DirLeft, mode);

        const PushTrace& trace = transition.trace;
        ASSERT_EQ(trace.legs.size(), 3u);
        EXPECT_EQ(trace.legs[0].direction, DirLeft);
        // A leg lists the cells entered: the starting cell (5, 2) is left out and the arrow cell
        // (2, 2) comes last. The next leg therefore begins at (2, 3), and the arrow is not listed
        // twice.
        EXPECT_EQ(trace.legs[0].cells, (std::vector<int>{cellIndex(4, 2), cellIndex(3, 2), cellIndex(2, 2)}));
        EXPECT_EQ(trace.legs[1].direction, DirDown);
        EXPECT_EQ(trace.legs[1].cells,
                  (std::vector<int>{cellIndex(2, 3), cellIndex(2, 4), cellIndex(2, 5), cellIndex(2, 6)}));
        EXPECT_EQ(trace.legs[2].direction, DirRight);
        EXPECT_EQ(trace.legs[2].cells, (std::vector<int>{cellIndex(3, 6), cellIndex(4, 6), cellIndex(5, 6)}));

        const LevelPosition& after = transition.after;
        // Starting from a copy of the old layer means that a change to any cell other than the two
        // ends of the push fails the comparison.
        Layer expectedBlocks = from.blockLayer;
        expectedBlocks[cellIndex(5, 2)] = Empty;
        expectedBlocks[cellIndex(5, 6)] = RedBlock;
        EXPECT_EQ(after.blockLayer, expectedBlocks);
        EXPECT_EQ(after.turnCount, 10) << "one turn a leg";
        EXPECT_EQ(after.cursor, (follows ? Cursor{5, 6} : Cursor{5, 2}));
    }
}

TEST(PushTransition, NothingMovedLeavesThePosition)
{
    // The block at (2, 2) is free to slide, so in the last case nothing but the direction can hold
    // it back.
    const Board board = boardFromRows({"R#", "", "..B"});
    const struct {
        const char* name;
        Cursor cursor;
        Direction dir;
    } cases[] = {
        {"no block under the cursor", {4, 4}, DirLeft},
        {"a stone in the way", {0, 0}, DirRight},
        {"the edge in the way", {0, 0}, DirUp},
        {"a direction out of range", {2, 2}, static_cast<Direction>(9)},
    };
    for (const auto& c : cases) {
        const LevelPosition from = startOf(board, c.cursor, 3);
        // The following mode is used because it is the one that could wrongly move the cursor when
        // no leg was made.
        const PushTransition transition = pushTransition(board.groundLayer, from, c.dir, PushMode::CursorFollows);
        EXPECT_TRUE(transition.trace.legs.empty()) << c.name;
        EXPECT_EQ(transition.after, from) << c.name;
    }
}

TEST(PushTransition, TheTurnCountStopsAt999)
{
    const Board board = boardFromRows(ThroughArrows);
    // With three legs even the lowest start would pass the cap: 997 + 3 = 1000.
    for (const uint16_t turns : {997, 998, 999}) {
        const PushTransition transition =
            pushTransition(board.groundLayer, startOf(board, {5, 2}, turns), DirLeft, PushMode::CursorStays);
        EXPECT_EQ(transition.after.turnCount, MaxTurnCount) << "from " << turns;
    }
}

// The positions a slide shows: one per cell entered, the count raised as each leg begins and
// held at the cap, a following cursor on the block; the last is the push's own result.
TEST(PushTransition, ThePositionsAlongTheLegsEndInTheResult)
{
    const Board board = boardFromRows(ThroughArrows);
    // turnsShown has one entry per cell entered, 3 + 4 + 3 for the three legs. From 998 the first
    // leg reaches 999 and the other two leave it there.
    const struct {
        const char* name;
        PushMode mode;
        uint16_t turnsBefore;
        std::vector<uint16_t> turnsShown;
    } cases[] = {
        {"cursor stays", PushMode::CursorStays, 7, {8, 8, 8, 9, 9, 9, 9, 10, 10, 10}},
        {"cursor follows", PushMode::CursorFollows, 7, {8, 8, 8, 9, 9, 9, 9, 10, 10, 10}},
        {"at the cap", PushMode::CursorFollows, 998, {999, 999, 999, 999, 999, 999, 999, 999, 999, 999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelPosition from = startOf(board, {5, 2}, c.turnsBefore);
        const PushTransition transition = pushTransition(board.groundLayer, from, DirLeft, c.mode);
        std::vector<LevelPosition> shown;
        const LevelPosition end = walkPositions(from, transition.trace, c.mode,
                                                [&shown](const LevelPosition& p) { shown.push_back(p); });
        ASSERT_EQ(shown.size(), c.turnsShown.size());
        EXPECT_EQ(end, transition.after);
        EXPECT_EQ(shown.back(), transition.after);
        // The legs are joined into one list so that entry i is the cell the block stands on in
        // shown[i].
        std::vector<int> entered;
        for (const PushLeg& leg : transition.trace.legs)
            entered.insert(entered.end(), leg.cells.begin(), leg.cells.end());
        // The first step has to clear the cell the push began on; after that it is the cell of the
        // step before.
        int previous = cellIndex(5, 2);
        for (size_t i = 0; i < shown.size(); ++i) {
            const int cell = entered[i];
            EXPECT_EQ(shown[i].blockLayer[cell], RedBlock) << "step " << i;
            EXPECT_EQ(shown[i].blockLayer[previous], Empty) << "step " << i;
            EXPECT_EQ(shown[i].turnCount, c.turnsShown[i]) << "step " << i;
            const Cursor expected = c.mode == PushMode::CursorFollows ? Cursor{cellColumn(cell), cellRow(cell)}
                                                                      : Cursor{5, 2};
            EXPECT_EQ(shown[i].cursor, expected) << "step " << i;
            previous = cell;
        }
    }
}

// A position told apart from the others by its turn count.
LevelPosition numbered(int n)
{
    LevelPosition position;
    position.turnCount = static_cast<uint16_t>(n);
    // The cursor and the block vary with n as well, so a history that kept only the count would
    // fail. For 500 the cursor is column 500 % 15 = 5 and row 33 % 15 = 3.
    position.cursor = {n % BoardSize, (n / BoardSize) % BoardSize};
    position.blockLayer[static_cast<size_t>(n % CellCount)] = RedBlock;
    return position;
}

TEST(LevelHistory, TakesStepsBackNewestFirstAndNothingAtTheStart)
{
    LevelHistory history;
    // 500 is not remembered in this test, so finding it again proves that the failed call left the
    // argument alone.
    LevelPosition position = numbered(500);
    EXPECT_FALSE(takeBackPosition(history, position)) << "at the level's start";
    EXPECT_EQ(position, numbered(500)) << "nothing to take back changes nothing";

    for (int n = 1; n <= 3; ++n)
        rememberPosition(history, numbered(n));
    ASSERT_TRUE(takeBackPosition(history, position));
    EXPECT_EQ(position, numbered(3));
    // A new step after an undo takes the place of the one taken back.
    rememberPosition(history, numbered(30));
    for (int n : {30, 2, 1}) {
        ASSERT_TRUE(takeBackPosition(history, position));
        EXPECT_EQ(position, numbered(n));
    }
    EXPECT_FALSE(takeBackPosition(history, position));

    // One step is remembered first, since forgetting an empty history would prove nothing.
    rememberPosition(history, numbered(7));
    forgetHistory(history);
    EXPECT_FALSE(takeBackPosition(history, position)) << "a level that starts anew has no steps";
}

TEST(LevelHistory, KeepsTheLastThousandStepsAndDropsTheOldest)
{
    LevelHistory history;
    // Going 250 past the limit makes the ring overwrite old entries. With a limit of 1000, steps
    // is 1250 and the entries left are 251 to 1250.
    const int steps = static_cast<int>(HistoryLimit) + 250;
    for (int n = 1; n <= steps; ++n)
        rememberPosition(history, numbered(n));
    // Capacity is checked rather than size because a vector may reserve more than it holds: growth
    // by doubling could reach 1024 for 1000 entries.
    EXPECT_LE(history.positions.capacity(), HistoryLimit) << "the ring grew past its bound";

    // Undo part of the way, step again past the bound, then take back everything kept.
    LevelPosition position;
    for (int n = steps; n > steps - 100; --n) {
        ASSERT_TRUE(takeBackPosition(history, position));
        ASSERT_EQ(position, numbered(n));
    }
    // The 100 undone steps leave 900 entries, 251 to 1150. Adding 300 makes 1200, so the 200
    // oldest must go and 451 to 1150 stay below the new ones.
    for (int n = 1; n <= 300; ++n)
        rememberPosition(history, numbered(10000 + n));
    std::vector<int> kept;
    while (takeBackPosition(history, position))
        kept.push_back(position.turnCount);
    ASSERT_EQ(kept.size(), HistoryLimit);
    EXPECT_EQ(kept.front(), 10300);
    EXPECT_EQ(kept[299], 10001);
    EXPECT_EQ(kept[300], steps - 100);
    // The 300 new steps come first, so the older ones fill places 300 to 999 and the last is 1150
    // - 699 = 451.
    EXPECT_EQ(kept.back(), steps - 100 - (static_cast<int>(HistoryLimit) - 301)) << "the oldest kept step";
}

}  // namespace
