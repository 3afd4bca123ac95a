// A push command in the game: the block moves in the block layer, the cursor follows
// or stays, the count rises per moving leg up to 999, and the last step is on screen.
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/rule.h"
#include "game/game_fixture.h"
#include "game/push.h"
#include "game/screens.h"
#include "gfx/board_screen.h"

namespace {

// No pack is open in these tests, so no push completes a level.
class PushTest : public ScreenTest {
protected:
    // Replaces only the two layers. The cursor and the turn count keep their earlier values, so
    // each test sets those it depends on before pushing. Rows may be short or left out, as the
    // boards below show.
    static void setBoard(const std::vector<std::string>& rows)
    {
        const Board board = boardFromRows(rows);
        game.level.ground = board.groundLayer;
        game.level.now.blockLayer = board.blockLayer;
    }
};

struct ModeCase {
    const char* name;
    std::vector<std::string> rows;
    int column, row;
    Direction dir;
    PushMode mode;
    Cursor cursorAfter;
    // Where the block comes to rest, which must differ from its starting cell because the test
    // also expects that cell to be empty.
    int blockColumn, blockRow;
    // Counts straight legs, not cells: three cells in one direction add 1, and each turn at an
    // arrow that leads to more movement adds another.
    uint16_t turns;
};

TEST_F(PushTest, CursorFollowsOrStaysAndTheBlockMoves)
{
    const std::vector<std::string> threeCells = {"", "", ".#...R"};
    const std::vector<std::string> throughArrow = {"", "", ".#v..R", "", "", "", "", "..#"};
    // The block runs right from column 5 to the arrow at 9, back left to the arrow at 3, then
    // right to 9 again, and stops there instead of circling forever: three legs, so 3 turns.
    const std::vector<std::string> facingArrows = {"", "", "", "", "", "", "", "...>.R...<"};
    const ModeCase cases[] = {
        {"follow, 3 cells left", threeCells, 5, 2, DirLeft, PushMode::CursorFollows, {2, 2}, 2, 2, 1},
        {"stay, 3 cells left", threeCells, 5, 2, DirLeft, PushMode::CursorStays, {5, 2}, 2, 2, 1},
        {"follow, turned down by an arrow", throughArrow, 5, 2, DirLeft, PushMode::CursorFollows, {2, 6}, 2, 6, 2},
        {"stay, turned down by an arrow", throughArrow, 5, 2, DirLeft, PushMode::CursorStays, {5, 2}, 2, 6, 2},
        {"follow, closed path of two facing arrows", facingArrows, 5, 7, DirRight, PushMode::CursorFollows, {9, 7}, 9, 7, 3},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(c.rows);
        // Copied before the push, to show that a block passing over arrows leaves the ground layer
        // as it was.
        const Layer ground = game.level.ground;
        game.level.now.cursor = {c.column, c.row};
        game.level.now.turnCount = 0;

        slideBlock(c.dir, c.mode);

        EXPECT_EQ(game.level.now.cursor.column, c.cursorAfter.column);
        EXPECT_EQ(game.level.now.cursor.row, c.cursorAfter.row);
        EXPECT_EQ(game.level.now.blockLayer[cellIndex(c.blockColumn, c.blockRow)], RedBlock);
        EXPECT_EQ(game.level.now.blockLayer[cellIndex(c.column, c.row)], Empty);
        EXPECT_EQ(game.level.now.turnCount, c.turns);
        EXPECT_EQ(game.level.ground, ground);
    }
}

TEST_F(PushTest, NothingMovesWithoutAFreeBlock)
{
    // Sized to the full board so that row 14, the bottom edge, can be filled by index.
    std::vector<std::string> rows(BoardSize);
    rows[0] = "R#";
    rows[14] = "..B";
    setBoard(rows);
    const LevelPosition before = game.level.now;
    const Cursor cursors[] = {{1, 1}, {0, 0}, {2, 14}};  // no block; a stone right; the bottom edge
    const Direction dirs[] = {DirRight, DirRight, DirDown};
    game.level.now.turnCount = 4;
    for (int i = 0; i < 3; ++i) {
        game.level.now.cursor = cursors[i];
        // The following mode is the stricter choice here: the cursor must stay put even when it is
        // asked to go with the block.
        slideBlock(dirs[i], PushMode::CursorFollows);
        EXPECT_EQ(game.level.now.blockLayer, before.blockLayer) << i;
        EXPECT_EQ(game.level.now.turnCount, 4) << i;
        EXPECT_EQ(game.level.now.cursor.column, cursors[i].column) << i;
        EXPECT_EQ(game.level.now.cursor.row, cursors[i].row) << i;
    }
}

TEST_F(PushTest, TurnCountStopsAt999)
{
    setBoard({"R...v", "", "", "#"});
    game.level.now.cursor = {0, 0};
    game.level.now.turnCount = 998;
    // 998 plus two legs would make 1000, so the limit has to hold in the middle of a single push.
    slideBlock(DirRight, PushMode::CursorFollows);  // two legs: right, then down to the edge
    EXPECT_EQ(game.level.now.turnCount, 999);
    // The next push starts from the cursor, which has followed the block to (4, 14), so going on
    // makes sense only if the block is there.
    ASSERT_EQ(game.level.now.blockLayer[cellIndex(4, 14)], RedBlock);
    slideBlock(DirLeft, PushMode::CursorFollows);
    EXPECT_EQ(game.level.now.blockLayer[cellIndex(0, 14)], RedBlock);
    EXPECT_EQ(game.level.now.turnCount, 999);
}

TEST_F(PushTest, TheLastStepIsOnScreen)
{
    setBoard({"..Y.....#"});
    game.level.now.cursor = {2, 0};
    // Blanks the display so that matching pixels can't be left over from earlier drawing.
    SDL_FillRect(game.display, nullptr, 0);
    slideBlock(DirRight, PushMode::CursorFollows);
    // Must be taken before the full redraw below, which overwrites what the slide left on screen.
    const std::vector<uint8_t> shown = displayPixels();
    drawBoardScreen();  // the screen as the final position composes it
    EXPECT_TRUE(shown == displayPixels());
}

}  // namespace
