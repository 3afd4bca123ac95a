// A push worked out by the rule: every step, the legs, the turns and where the block rests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rule.h"
#include "support/board_rows.h"

namespace {

// Rows of floor down to `row`, which holds `text`.
std::vector<std::string> atRow(int row, const std::string& text)
{
    // Each of the first `row` rows is an empty string, which boardFromRows leaves as floor, so
    // `text` lands at index `row`.
    std::vector<std::string> rows(row);
    rows.push_back(text);
    return rows;
}

// Only the end of a leg is written down. Its start is the end of the leg before, or the cell
// pushed from, and straightCells fills in the cells between.
struct ExpectedLeg {
    Direction direction;
    int endColumn, endRow;
};

struct PushCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> blockRows;  // blocks standing on ground codes other than floor
    int column, row;
    Direction dir;
    std::vector<ExpectedLeg> legs;  // empty: nothing moves
};

std::string cellName(int cell) { return "(" + std::to_string(cellColumn(cell)) + ", " + std::to_string(cellRow(cell)) + ")"; }

// The cells a leg enters when it runs straight from `from` to its end.
std::vector<int> straightCells(int from, const ExpectedLeg& leg)
{
    std::vector<int> cells;
    int column = cellColumn(from);
    int row = cellRow(from);
    // The size bound ends the walk when a case names an end that does not lie in the leg's
    // direction. A real leg enters at most 14 cells, so it is not cut short.
    while ((column != leg.endColumn || row != leg.endRow) && cells.size() < BoardSize) {
        // Stepping before storing leaves out the starting cell and includes the end, the same way
        // a trace lists its cells.
        column += columnStep(leg.direction);
        row += rowStep(leg.direction);
        cells.push_back(cellIndex(column, row));
    }
    return cells;
}

// Checks the trace of a push against the expected legs, and the short result against the trace.
void expectPush(const PushCase& c)
{
    SCOPED_TRACE(c.name);
    const Board board = boardFromRows(c.rows, c.blockRows);
    const PushTrace trace = tracePush(board, c.column, c.row, c.dir);

    const int origin = cellIndex(c.column, c.row);
    EXPECT_EQ(trace.originCell, origin);
    // A wrong number of legs has to leave the function here, because the loop below indexes both
    // lists by the same i.
    ASSERT_EQ(trace.legs.size(), c.legs.size());
    int at = origin;
    for (size_t i = 0; i < c.legs.size(); ++i) {
        EXPECT_EQ(trace.legs[i].direction, c.legs[i].direction) << "leg " << i;
        const std::vector<int> expected = straightCells(at, c.legs[i]);
        EXPECT_EQ(trace.legs[i].cells, expected) << "leg " << i << " from " << cellName(at);
        at = cellIndex(c.legs[i].endColumn, c.legs[i].endRow);
    }
    // With no legs expected, `at` is still the origin, so a push that moves nothing must report
    // the cell it was made from, even if no block stands there.
    EXPECT_EQ(trace.finalCell, at) << "rests on " << cellName(trace.finalCell) << ", expected " << cellName(at);
    // The first leg counts as a turn too: a straight slide gives 1, and a push that moves nothing
    // gives 0.
    EXPECT_EQ(trace.turns, static_cast<int>(c.legs.size()));

    // resolvePush gives the end and the count without the legs, and must agree with the trace in
    // every case that passes through here.
    const PushOutcome outcome = resolvePush(board, c.column, c.row, c.dir);
    EXPECT_EQ(outcome.finalCell, trace.finalCell);
    EXPECT_EQ(outcome.turns, trace.turns);
}

TEST(PushTrace, NothingMoves)
{
    // The first two rows do hold a block, but not on the cell pushed, so a push must not pick up a
    // neighbour.
    const PushCase cases[] = {
        {"no block under the cursor", {"...R"}, {}, 1, 0, DirRight, {}},
        {"no block under the cursor on a ball", {".r.R"}, {}, 1, 0, DirRight, {}},
        {"block in column 0 pushed left", {"R"}, {}, 0, 0, DirLeft, {}},
        {"block in column 14 pushed right", {"..............R"}, {}, 14, 0, DirRight, {}},
        {"block in row 0 pushed up", {"..R"}, {}, 2, 0, DirUp, {}},
        {"block in row 14 pushed down", atRow(14, "..R"), {}, 2, 14, DirDown, {}},
        {"stone next door", {"R#"}, {}, 0, 0, DirRight, {}},
        {"fixed block next door", {".XR"}, {}, 2, 0, DirLeft, {}},
        {"another block next door", {"R", "B"}, {}, 0, 0, DirDown, {}},
    };
    for (const PushCase& c : cases)
        expectPush(c);
}

TEST(PushTrace, StraightSlides)
{
    // An arrow acts on a block that enters its cell. In the last case the block starts on the down
    // arrow at (3, 0) and still runs right to column 14.
    const PushCase cases[] = {
        {"free row to the right edge", {"..R"}, {}, 2, 0, DirRight, {{DirRight, 14, 0}}},
        {"free column to the top edge", atRow(9, "...G"), {}, 3, 9, DirUp, {{DirUp, 3, 0}}},
        {"from column 2 to a stone in column 9: 6 steps", atRow(4, "..R......#"), {}, 2, 4, DirRight,
         {{DirRight, 8, 4}}},
        {"stops before another block", {"Y....G"}, {}, 0, 0, DirRight, {{DirRight, 4, 0}}},
        {"stops below a fixed block", {".X", "", "", ".B"}, {}, 1, 3, DirUp, {{DirUp, 1, 1}}},
        {"passes balls of every colour, its own included, the mixed ball and arrows its way",
         {"R.rbgyo>>.."}, {}, 0, 0, DirRight, {{DirRight, 14, 0}}},
        {"passes ground bytes 16 and 255", {"..@.*...R"}, {}, 8, 0, DirLeft, {{DirLeft, 0, 0}}},
        {"stops on a ground byte 16 like on floor", {"R..*#"}, {}, 0, 0, DirRight, {{DirRight, 3, 0}}},
        {"the arrow under the block at the start does nothing", {"...v"}, {"...R"}, 3, 0, DirRight,
         {{DirRight, 14, 0}}},
    };
    for (const PushCase& c : cases)
        expectPush(c);
}

// Every arrow met in every travelling direction: the block at (7, 7) enters the arrow
// three cells away; a turn starts a new leg from the arrow to the board's edge.
TEST(PushTrace, EachArrowTurnsEachTravellingDirection)
{
    struct ArrowCase {
        Direction travelling;
        uint8_t arrow;
        int turnsTo;  // -1: passes
    };
    // All sixteen pairs of four travelling directions and four arrows. An arrow pointing the way
    // the block already travels is passed, so no new leg begins.
    const ArrowCase cases[] = {
        {DirLeft, ArrowRight, DirRight}, {DirLeft, ArrowDown, DirDown},  {DirLeft, ArrowLeft, -1},
        {DirLeft, ArrowUp, DirUp},       {DirRight, ArrowRight, -1},     {DirRight, ArrowDown, DirDown},
        {DirRight, ArrowLeft, DirLeft},  {DirRight, ArrowUp, DirUp},     {DirUp, ArrowRight, DirRight},
        {DirUp, ArrowDown, DirDown},     {DirUp, ArrowLeft, DirLeft},    {DirUp, ArrowUp, -1},
        {DirDown, ArrowRight, DirRight}, {DirDown, ArrowDown, -1},       {DirDown, ArrowLeft, DirLeft},
        {DirDown, ArrowUp, DirUp},
    };
    // Only the coordinate along the direction changes: from (10, 7) going down the edge cell is
    // (10, 14).
    const auto edgeFrom = [](int column, int row, Direction d) {
        if (d == DirLeft) column = 0;
        if (d == DirRight) column = BoardSize - 1;
        if (d == DirUp) row = 0;
        if (d == DirDown) row = BoardSize - 1;
        return std::pair{column, row};
    };
    for (const ArrowCase& a : cases) {
        const std::string name = "travelling " + std::to_string(a.travelling) + " into arrow " + std::to_string(a.arrow);
        // The rows are drawn at full width because the block and the arrow are written into them
        // by index.
        std::vector<std::string> rows(BoardSize, std::string(BoardSize, '.'));
        rows[7][7] = 'R';
        // Travelling right puts the arrow at (10, 7), travelling up at (7, 4).
        const int arrowColumn = 7 + 3 * columnStep(a.travelling);
        const int arrowRow = 7 + 3 * rowStep(a.travelling);
        const char symbols[] = {'>', 'v', '<', '^'};
        // The lookup relies on the arrow codes being consecutive from ArrowRight in the order
        // right, down, left, up.
        rows[arrowRow][arrowColumn] = symbols[a.arrow - ArrowRight];

        // PushCase keeps only a pointer to the name, so the string has to live in this loop body
        // until expectPush is done.
        PushCase c{name.c_str(), rows, {}, 7, 7, a.travelling, {}};
        if (a.turnsTo < 0) {
            const auto [column, row] = edgeFrom(7, 7, a.travelling);
            c.legs = {{a.travelling, column, row}};
        } else {
            const Direction next = static_cast<Direction>(a.turnsTo);
            const auto [column, row] = edgeFrom(arrowColumn, arrowRow, next);
            // Travelling right into a down arrow gives a leg to (10, 7) and one to (10, 14). When
            // the arrow points straight back, the second leg crosses (7, 7), which the block has
            // left and which must not stop it.
            c.legs = {{a.travelling, arrowColumn, arrowRow}, {next, column, row}};
        }
        expectPush(c);
    }
}

TEST(PushTrace, TurnsAndNewLegs)
{
    // A new leg that is blocked at once adds neither a leg nor a turn: with the stone at (4, 1)
    // the block rests on the arrow at (4, 0) after one turn. In the last case the block comes back
    // to (3, 7), where it first left to the right. The arrow now sends it up, which is a different
    // leg, so the push goes on to (3, 0).
    const PushCase cases[] = {
        {"turn on the last step, before a stone", {"R...v#"}, {}, 0, 0, DirRight, {{DirRight, 4, 0}, {DirDown, 4, 14}}},
        {"turn on the edge cell", {"R.............v"}, {}, 0, 0, DirRight, {{DirRight, 14, 0}, {DirDown, 14, 14}}},
        {"new leg blocked by a stone at once: rests on the arrow", {"R...v", "....#"}, {}, 0, 0, DirRight,
         {{DirRight, 4, 0}}},
        {"new leg blocked by a block at once", {"R...v", "....B"}, {}, 0, 0, DirRight, {{DirRight, 4, 0}}},
        {"new leg from the edge cell of its direction", atRow(14, "R...v"), {}, 0, 14, DirRight, {{DirRight, 4, 14}}},
        {"pushed left into an arrow down, then 4 cells down to a stone",
         {"", "", "..v..R", "", "", "", "", "..#"}, {}, 5, 2, DirLeft, {{DirLeft, 2, 2}, {DirDown, 2, 6}}},
        {"second leg stopped by another block", {"R...v", "", "", "", "....B"}, {}, 0, 0, DirRight,
         {{DirRight, 4, 0}, {DirDown, 4, 3}}},
        {"three legs", {"R....v", "", "", "", "", ".....<"}, {}, 0, 0, DirRight,
         {{DirRight, 5, 0}, {DirDown, 5, 5}, {DirLeft, 0, 5}}},
        {"turned back, it passes the cell where the push began", {"#..R...<"}, {}, 3, 0, DirRight,
         {{DirRight, 7, 0}, {DirLeft, 1, 0}}},
        {"leaving its own arrow cell again in another direction goes on", atRow(7, "...^.....<"),
         atRow(7, "...R"), 3, 7, DirRight, {{DirRight, 9, 7}, {DirLeft, 3, 7}, {DirUp, 3, 0}}},
    };
    for (const PushCase& c : cases)
        expectPush(c);
}

// A push ends when the block would start a leg it already started (same cell, same
// direction): it rests there and the legs it made count.
TEST(PushTrace, ClosedArrowPathsEnd)
{
    // In the first case the third leg is allowed although the first also ran right, because that
    // one began at column 5 and this one at column 3. From (9, 7) the block would then go left a
    // second time, so it rests there after 3 turns. In the third case the push itself was the leg
    // right from (3, 7), so the block stops on its return, after 2 turns.
    const PushCase cases[] = {
        {"two facing arrows", atRow(7, "...>.R...<"), {}, 5, 7, DirRight,
         {{DirRight, 9, 7}, {DirLeft, 3, 7}, {DirRight, 9, 7}}},
        {"a ring of four arrows",
         {"", "", "..>..R....v", "", "", "", "", "", "", "", "..^.......<"}, {}, 5, 2, DirRight,
         {{DirRight, 10, 2}, {DirDown, 10, 10}, {DirLeft, 2, 10}, {DirUp, 2, 2}, {DirRight, 10, 2}}},
        {"back to the arrow it was pushed from", atRow(7, "...>.....<"), atRow(7, "...R"), 3, 7, DirRight,
         {{DirRight, 9, 7}, {DirLeft, 3, 7}}},
        {"entering a pair of facing arrows from the side", {"......R", "", "", "...>..<"}, {}, 6, 0, DirDown,
         {{DirDown, 6, 3}, {DirLeft, 3, 3}, {DirRight, 6, 3}}},
    };
    for (const PushCase& c : cases)
        expectPush(c);
}

// The level tools pass on cells and directions from their users.
TEST(PushTrace, CellsOffTheBoardAndUnknownDirectionsMoveNothing)
{
    const Board board = boardFromRows({"R"}, {});
    struct BadPush {
        int column, row, dir;
    };
    // The two pushes from (0, 0) have a block to move, so only the direction can stop them.
    // Coordinates of 1 << 30 would overflow an int when multiplied by the board width, so the
    // range has to be checked before a cell index is worked out.
    const BadPush pushes[] = {{-1, 0, DirRight}, {15, 0, DirLeft}, {0, -1, DirDown}, {0, 15, DirUp},
                              {0, 0, 4},         {0, 0, -1},        {1 << 30, 1 << 30, DirLeft}};
    for (const BadPush& p : pushes) {
        const Direction dir = static_cast<Direction>(p.dir);
        const PushTrace trace = tracePush(board, p.column, p.row, dir);
        EXPECT_TRUE(trace.legs.empty()) << p.column << ", " << p.row << " dir " << p.dir;
        EXPECT_EQ(trace.turns, 0);
        EXPECT_EQ(resolvePush(board, p.column, p.row, dir).turns, 0);
        // An unknown direction on a real cell still has a cell to end on, so -1 is expected only
        // off the board.
        if (!isOnBoard(p.column, p.row)) {
            EXPECT_EQ(resolvePush(board, p.column, p.row, dir).finalCell, -1) << "no cell to end on";
        }
        EXPECT_EQ(slideDistance(board, p.column, p.row, dir), 0);
    }
}

TEST(PushTrace, ApplyPushMovesTheBlock)
{
    Board board = boardFromRows({"..G...#"});
    const PushOutcome outcome = resolvePush(board, 2, 0, DirRight);
    // applyPush is given the two cells and no direction: the stone in column 6 stops the block at
    // column 5, and the block's colour has to come from the layer itself.
    applyPush(board, cellIndex(2, 0), outcome.finalCell);
    EXPECT_EQ(board.blockLayer[cellIndex(2, 0)], Empty);
    EXPECT_EQ(board.blockLayer[cellIndex(5, 0)], GreenBlock);

    // A push that ends where it began (a closed path, or nothing moved) keeps the block.
    Board loop = boardFromRows(atRow(7, "...>.....<"), atRow(7, "...R"));
    const PushOutcome round = resolvePush(loop, 3, 7, DirRight);
    // The rest of the check means something only if the path really closes, so a different end
    // stops the test here.
    ASSERT_EQ(round.finalCell, cellIndex(3, 7));
    // Both cells are the same here: writing the block to the end and then emptying the origin
    // without a check would erase it.
    applyPush(loop, cellIndex(3, 7), round.finalCell);
    EXPECT_EQ(loop.blockLayer[cellIndex(3, 7)], RedBlock);
}

}  // namespace
