// One pass of the play loop: which action wins when several controls are held, the
// paced and wrapping cursor, the level changes with the skip rule, and the quit chord.
// The controls are set directly: the dummy video driver sends no events, so a pass sees them as held.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/play_loop.h"
#include "game/session.h"
#include "gfx/layout.h"
#include "input/clock.h"
#include "input/controls.h"

namespace {

// The red block at (3, 2) slides left to (0, 2), right to (6, 2) against the stone,
// up to (3, 0) and down to (3, 14); no push solves the level, as its ball lies out of reach.
const std::vector<std::string> FreeBlock = {"", "", "...R...#", "", "", "", "", "", "", "", "", "", "", "", "#r"};
const std::vector<std::string> SecondLevel = {"X"};
const std::vector<std::string> ThirdLevel = {".X"};

class PlayLoopTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        writePack("loop", {levelRecord("Free", FreeBlock), levelRecord("Second", SecondLevel),
                           levelRecord("Third", ThirdLevel)});
        game.packList = {"loop"};
        ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
        ASSERT_TRUE(setUpLevel(0));
    }

    static void hold(std::initializer_list<int> slots)
    {
        for (int slot : slots)
            game.controls[slot] = 1;
    }

    // A pass on which the cursor's paced sample is due.
    static void passWithSampleDue()
    {
        game.lastInputTick = currentTicks() - 1000;
        playLoopPass();
    }

    static uint8_t blockAt(int column, int row) { return game.level.now.blockLayer[cellIndex(column, row)]; }

    // The 16-bit pixels of a rectangle of a surface in the display format, row by row.
    static std::vector<uint16_t> displayRegion(SDL_Surface* surface, int x, int y, int w, int h)
    {
        std::vector<uint16_t> pixels;
        for (int row = y; row < y + h; ++row) {
            const auto* line = static_cast<const uint8_t*>(surface->pixels) + row * surface->pitch;
            const auto* first = reinterpret_cast<const uint16_t*>(line) + x;
            pixels.insert(pixels.end(), first, first + w);
        }
        return pixels;
    }
};

struct PushCase {
    const char* name;
    std::initializer_list<int> held;
    Cursor cursor;
    Cursor cursorAfter;
    int blockColumn, blockRow;
    uint16_t turns;
};

TEST_F(PlayLoopTest, PushesWinOverEverythingElse)
{
    const PushCase cases[] = {
        {"Space alone moves nothing", {CtlPush}, {3, 2}, {3, 2}, 3, 2, 0},
        {"Space pushes the first held of left, right, up, down", {CtlPush, CtlRight, CtlLeft, CtlDown}, {3, 2},
         {3, 2}, 0, 2, 1},
        {"Space with right and up pushes right", {CtlPush, CtlUp, CtlRight}, {3, 2}, {3, 2}, 6, 2, 1},
        {"Return pushes and the cursor follows", {CtlPushFollow, CtlUp}, {3, 2}, {3, 0}, 3, 0, 1},
        {"Space wins over Return: the cursor stays", {CtlPush, CtlPushFollow, CtlDown}, {3, 2}, {3, 2}, 3, 14, 1},
        {"Space with a direction on an empty cell moves nothing, not even the cursor", {CtlPush, CtlLeft}, {8, 8},
         {8, 8}, 3, 2, 0},
        {"a push wins over restart, the menu and level changes",
         {CtlPush, CtlDown, CtlRestart, CtlMenu, CtlNextLevel}, {3, 2}, {3, 2}, 3, 14, 1},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(setUpLevel(0));
        game.controls.fill(0);
        hold(c.held);
        game.level.now.cursor = c.cursor;
        passWithSampleDue();
        EXPECT_EQ(game.level.now.cursor.column, c.cursorAfter.column);
        EXPECT_EQ(game.level.now.cursor.row, c.cursorAfter.row);
        EXPECT_EQ(blockAt(c.blockColumn, c.blockRow), RedBlock);
        EXPECT_EQ(game.level.now.turnCount, c.turns);
        EXPECT_EQ(game.levelIndex, 0);
    }
}

struct CursorCase {
    const char* name;
    std::initializer_list<int> held;
    Cursor from;
    Cursor to;
};

TEST_F(PlayLoopTest, CursorMovesOneCellPerAxisAndWraps)
{
    const CursorCase cases[] = {
        {"left", {CtlLeft}, {5, 5}, {4, 5}},
        {"right and down together: diagonal", {CtlRight, CtlDown}, {5, 5}, {6, 6}},
        {"left and right cancel, up still moves", {CtlLeft, CtlRight, CtlUp}, {5, 5}, {5, 4}},
        {"up and down cancel", {CtlUp, CtlDown}, {5, 5}, {5, 5}},
        {"left from column 0 wraps to 14", {CtlLeft}, {0, 7}, {14, 7}},
        {"down from row 14 wraps to 0", {CtlDown}, {7, 14}, {7, 0}},
        {"right from column 14 and up from row 0 wrap", {CtlRight, CtlUp}, {14, 0}, {0, 14}},
        {"L on the first level lets the cursor move", {CtlPrevLevel, CtlLeft}, {5, 5}, {4, 5}},
        {"Start does nothing but let the cursor move", {CtlStart, CtlDown}, {5, 5}, {5, 6}},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        game.controls.fill(0);
        hold(c.held);
        game.level.now.cursor = c.from;
        passWithSampleDue();
        EXPECT_EQ(game.level.now.cursor.column, c.to.column);
        EXPECT_EQ(game.level.now.cursor.row, c.to.row);
        EXPECT_EQ(game.levelIndex, 0);
        EXPECT_EQ(game.level.now.turnCount, 0);
    }
}

TEST_F(PlayLoopTest, CursorWaitsForItsPacedSample)
{
    hold({CtlRight});
    game.level.now.cursor = {5, 5};
    const uint32_t sampled = currentTicks();
    game.lastInputTick = sampled;
    playLoopPass();
    if (currentTicks() - sampled <= PlayLoopPaceMs) {
        EXPECT_EQ(game.level.now.cursor.column, 5) << "moved before the sample was due";
        EXPECT_EQ(game.lastInputTick, sampled) << "a pass without a due sample re-armed the pacing";
    }
    const uint32_t beforeSample = currentTicks();
    passWithSampleDue();
    EXPECT_EQ(game.level.now.cursor.column, 6);
    EXPECT_GE(game.lastInputTick, beforeSample) << "the sample did not store the tick count";
}

TEST_F(PlayLoopTest, RestartWinsOverTheMenuAndResetsTheLevel)
{
    hold({CtlPushFollow, CtlUp});
    game.level.now.cursor = {3, 2};
    playLoopPass();
    ASSERT_EQ(game.level.now.turnCount, 1);
    game.controls.fill(0);
    // With the menu held too, a menu that opened would wait for a choice for ever.
    hold({CtlRestart, CtlMenu});
    playLoopPass();
    EXPECT_EQ(game.level.now.turnCount, 0);
    EXPECT_EQ(blockAt(3, 2), RedBlock);
    EXPECT_EQ(blockAt(3, 0), 0);
    EXPECT_EQ(game.levelIndex, 0);
    EXPECT_EQ(game.level.now.cursor.column, 3) << "restarting moved the cursor";
    EXPECT_EQ(game.level.now.cursor.row, 0) << "restarting moved the cursor";
}

TEST_F(PlayLoopTest, NextLevelOnlyFromASolvedLevelAndNeverPastTheLast)
{
    hold({CtlNextLevel});
    // The refusal shows for 2000 ms while the pass waits; halfway through, a look at the
    // display (the wait only polls input, it draws nothing) finds the no-skip panel.
    std::vector<uint16_t> shownHalfway;
    atSimulatedTick(currentTicks() + 1000, [&shownHalfway] {
        shownHalfway = displayRegion(game.display, PanelScreenX, PanelScreenY, NoSkipPanel.w, NoSkipPanel.h);
    });
    playLoopPass();
    EXPECT_EQ(game.levelIndex, 0) << "skipped a level without a record";
    EXPECT_EQ(shownHalfway, displayRegion(game.images.imgMessages, NoSkipPanel.x, NoSkipPanel.y, NoSkipPanel.w,
                                          NoSkipPanel.h))
        << "\"Can't skip this level!\" was not on the screen";

    game.recordTable[0] = 9;
    playLoopPass();
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(game.level.ground[cellIndex(0, 0)], FixedBlock) << "the second level is not on the board";

    game.levelIndex = 2;
    ASSERT_TRUE(setUpLevel(2));
    game.recordTable[2] = 4;
    game.level.now.cursor = {5, 5};
    hold({CtlLeft});
    passWithSampleDue();
    EXPECT_EQ(game.levelIndex, 2) << "went past the last level";
    EXPECT_EQ(game.level.now.cursor.column, 4) << "R on the last level kept the cursor from moving";
}

TEST_F(PlayLoopTest, PreviousLevelIsAlwaysAllowed)
{
    game.levelIndex = 2;
    ASSERT_TRUE(setUpLevel(2));
    hold({CtlPrevLevel});
    playLoopPass();
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(game.level.ground[cellIndex(0, 0)], FixedBlock);
    EXPECT_EQ(game.level.now.turnCount, 0);
}

// After a pack failed to open the board still shows the last level, but there is no
// pack to take another level from: L and R must not change the level number under it.
TEST_F(PlayLoopTest, LevelChangesNeedAnOpenPack)
{
    game.levelIndex = 1;
    ASSERT_TRUE(setUpLevel(1));
    game.recordTable[1] = 3;
    game.packList.push_back("missing");
    game.packIndex = 1;
    game.levelIndex = 0;
    openPack(PackStart::ChosenLevel);
    ASSERT_EQ(game.packFile, nullptr);
    game.levelIndex = 1;

    for (int slot : {CtlNextLevel, CtlPrevLevel}) {
        game.controls.fill(0);
        hold({slot});
        playLoopPass();
        EXPECT_EQ(game.levelIndex, 1) << "slot " << slot << " changed the level without an open pack";
        EXPECT_EQ(game.level.ground[cellIndex(0, 0)], FixedBlock) << "the board changed";
    }
}

// The chord hands over to the console's menu program; where there is none the process ends with 0.
TEST_F(PlayLoopTest, LAndRTogetherLeaveTheGameUnlessAPushIsHeld)
{
    ASSERT_FALSE(fileExists("/usr/gp2x/gp2xmenu")) << "this test expects a machine without the console's menu program";
    EXPECT_EXIT(
        {
            hold({CtlPrevLevel, CtlNextLevel});
            playLoopPass();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            hold({CtlPrevLevel, CtlNextLevel, CtlPush});
            playLoopPass();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(
        {
            hold({CtlPrevLevel, CtlNextLevel, CtlRestart});
            playLoopPass();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "")
        << "the chord comes before restart";
}

}  // namespace
