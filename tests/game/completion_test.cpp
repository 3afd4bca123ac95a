// Completing a level: the solved check after a push, the record rule, the result
// panels and the next level (the first one after the last).
#include <SDL.h>

#include <string>
#include <vector>

#include "core/rule.h"
#include "game/game_fixture.h"
#include "game/push.h"
#include "game/screens.h"
#include "game/session.h"
#include "gfx/images.h"
#include "gfx/layout.h"

namespace {

using Rows = std::vector<std::string>;

// Solved by one push right from (0, 0): the red block stops on its ball before the stone.
const Rows OneTurnLevel = {"R....r#"};
// Solved by one push right from (0, 0) in two turns: right to the arrow, then down onto the ball.
const Rows TwoTurnLevel = {"R...v", "", "", "....r", "....#"};
// A level without coloured balls: solved from the start.
const Rows NoBallLevel = {"R#o"};
// A level told apart by its blue block at (2, 0).
const Rows BlueLevel = {"..B"};

// The panels stay up while CtlPush is held for only their first 500 ms, as does the next title plate.
class CompletionTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        game.controls[CtlPush] = 1;
    }

    // Opens pack "t" of these levels with these records (none: no records file) at level `index`.
    static void openTestPack(const std::vector<Rows>& levels, const std::vector<uint16_t>& records, int index)
    {
        std::vector<std::string> levelRecords;
        for (size_t i = 0; i < levels.size(); ++i)
            levelRecords.push_back(levelRecord("Level " + std::to_string(i + 1), levels[i]));
        writePack("t", levelRecords);
        if (!records.empty())
            writeFile("kubrill/t.scd", recordBytes(records));
        game.packList = {"t"};
        game.packIndex = 0;
        game.levelIndex = index;
        ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
        ASSERT_TRUE(setUpLevel(index));
    }

    // A push as the play loop carries it out: a push that solves the level goes on to its completion.
    static void pushAsPlayed(Direction dir, PushMode mode)
    {
        if (slideBlock(dir, mode) == PushResult::Solved)
            completeLevel();
    }
};

TEST_F(CompletionTest, SolvingALevelByAPushRecordsItAndShowsTheNextLevel)
{
    openTestPack({OneTurnLevel, BlueLevel}, {}, 0);
    game.level.now.cursor = {0, 0};

    pushAsPlayed(DirRight, PushMode::CursorStays);

    EXPECT_EQ(recordOf(0), 1);
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(game.level.title, "Level 2");
    EXPECT_EQ(game.level.now.turnCount, 0);
    EXPECT_EQ(game.level.now.blockLayer[cellIndex(2, 0)], BlueBlock);
    EXPECT_EQ(game.level.now.blockLayer[cellIndex(5, 0)], Empty);
    EXPECT_EQ(game.level.now.cursor.column, 0);
    EXPECT_EQ(game.level.now.cursor.row, 0);
    EXPECT_EQ(readFile("kubrill/t.scd"), recordBytes({1, 0})) << "a new record is written at once";
}

TEST_F(CompletionTest, RecordRule)
{
    struct RecordCase {
        const char* name;
        uint16_t record;
        uint16_t expected;
    };
    // The level is solved in 2 turns.
    const RecordCase cases[] = {
        {"no record yet", 0, 2},
        {"a higher record is beaten", 3, 2},
        {"an equal count is no new record", 2, 2},
        {"a higher count leaves the record", 1, 1},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameState();
        game.controls[CtlPush] = 1;
        openTestPack({TwoTurnLevel, BlueLevel}, {c.record, 9}, 0);
        game.level.now.cursor = {0, 0};

        pushAsPlayed(DirRight, PushMode::CursorFollows);

        EXPECT_EQ(recordOf(0), c.expected);
        EXPECT_EQ(recordOf(1), 9);
        EXPECT_EQ(game.levelIndex, 1);
        EXPECT_EQ(readFile("kubrill/t.scd"), recordBytes({c.expected, 9})) << "the file holds the table";
    }
}

// Without coloured balls every push command completes the level, even one that moves
// nothing (count 0, which as a record still reads as none); after the last level comes the first.
TEST_F(CompletionTest, LevelWithoutBallsCompletesOnAnyPushAndWrapsToTheFirst)
{
    struct NoBallCase {
        const char* name;
        Cursor cursor;
        Direction dir;
        uint16_t record;
    };
    const NoBallCase cases[] = {
        {"cursor on an empty cell", {5, 5}, DirUp, 0},
        {"a block that cannot move", {0, 0}, DirRight, 0},
        {"a block that moves", {0, 0}, DirDown, 1},
    };
    for (const NoBallCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameState();
        game.controls[CtlPush] = 1;
        openTestPack({BlueLevel, NoBallLevel}, {}, 1);
        game.level.now.cursor = c.cursor;

        EXPECT_EQ(slideBlock(c.dir, PushMode::CursorStays), PushResult::Solved);
        completeLevel();

        EXPECT_EQ(game.levelIndex, 0);
        EXPECT_EQ(game.level.title, "Level 1");
        EXPECT_EQ(game.level.now.blockLayer[cellIndex(2, 0)], BlueBlock);
        EXPECT_EQ(recordOf(1), c.record);
    }
}

TEST_F(CompletionTest, OnlyTheFinalLayoutCounts)
{
    // The red block slides over its ball to the edge: not solved.
    openTestPack({{"R..r"}, BlueLevel}, {}, 0);
    game.level.now.cursor = {0, 0};
    EXPECT_EQ(slideBlock(DirRight, PushMode::CursorFollows), PushResult::Moved);
    EXPECT_EQ(game.levelIndex, 0);
    EXPECT_EQ(game.level.now.turnCount, 1);
    EXPECT_EQ(game.level.now.blockLayer[cellIndex(14, 0)], RedBlock);
    EXPECT_EQ(recordOf(0), 0);
}

// The display's raw 16-bit pixel, and an image's, both in the display format.
uint16_t rawPixel(SDL_Surface* surface, int x, int y)
{
    SDL_LockSurface(surface);
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    const uint16_t value = reinterpret_cast<const uint16_t*>(row)[x];
    SDL_UnlockSurface(surface);
    return value;
}

TEST_F(CompletionTest, ResultPanels)
{
    ASSERT_EQ(game.display->format->BytesPerPixel, 2);
    ASSERT_EQ(game.images.imgMessages->format->BytesPerPixel, 2);
    const uint16_t black = static_cast<uint16_t>(SDL_MapRGB(game.display->format, 0, 0, 0));

    // "New RECORD!": the record panel as it is, at (80, 90), nothing drawn over it.
    drawCompletionScreen(true, 12);
    for (int y = 0; y < RecordPanel.h; ++y)
        for (int x = 0; x < RecordPanel.w; ++x)
            ASSERT_EQ(rawPixel(game.display, PanelScreenX + x, PanelScreenY + y),
                      rawPixel(game.images.imgMessages, RecordPanel.x + x, RecordPanel.y + y))
                << "record panel at " << x << ", " << y;

    // The completed panel with the count in black in its box, from (115, 115) on.
    drawCompletionScreen(false, 12);
    int countPixels = 0;
    for (int y = 0; y < CompletedPanel.h; ++y) {
        for (int x = 0; x < CompletedPanel.w; ++x) {
            const uint16_t shown = rawPixel(game.display, PanelScreenX + x, PanelScreenY + y);
            if (shown == rawPixel(game.images.imgMessages, CompletedPanel.x + x, CompletedPanel.y + y))
                continue;
            ++countPixels;
            EXPECT_EQ(shown, black) << "completed panel at " << x << ", " << y;
            EXPECT_GE(PanelScreenX + x, CompletedCountX);
            EXPECT_GE(PanelScreenY + y, CompletedCountY);
        }
    }
    EXPECT_GT(countPixels, 0) << "no count drawn in the box";
}

}  // namespace
