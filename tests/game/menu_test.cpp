// The two menus when Push is already held as they open: the first paced sample chooses
// the line under the pointer, which is the first line whatever came before.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/menus.h"
#include "game/play_loop.h"
#include "game/session.h"
#include "input/clock.h"
#include "input/controls.h"

namespace {

class MenuTest : public ScreenTest {
protected:
    static void holdPushWithSampleDue()
    {
        game.controls[CtlPush] = 1;
        game.lastInputTick = currentTicks() - 1000;
    }
};

TEST_F(MenuTest, TitleOpensOnStartAndTheFirstPack)
{
    game.packList = {"one", "two", "three"};
    game.packIndex = 2;
    holdPushWithSampleDue();
    EXPECT_EQ(runTitleMenu(), 0);
    EXPECT_EQ(game.packIndex, 0);
}

TEST_F(MenuTest, TitleRunsWithAnEmptyPackList)
{
    holdPushWithSampleDue();
    EXPECT_EQ(runTitleMenu(), 0);
    EXPECT_EQ(game.packIndex, 0);
}

TEST_F(MenuTest, GameMenuOpensOnSaveRecordsAndOnTheOpenPack)
{
    writePack("one", {levelRecord("A", std::vector<std::string>{"R.r"})});
    writePack("two", {levelRecord("B", std::vector<std::string>{"R.r"}), levelRecord("C", std::vector<std::string>{"Rr"})});
    writeFile("kubrill/two.scd", recordBytes({5, 0}));
    game.packList = {"one", "two"};
    game.packIndex = 1;
    game.levelIndex = 1;
    ASSERT_TRUE(preparePack(0));
    ASSERT_TRUE(setUpLevel(1));
    game.recordTable[1] = 12;

    holdPushWithSampleDue();
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    const GameMenuChoice choice = runGameMenu();
    EXPECT_EQ(choice.line, MenuSaveRecords);
    EXPECT_EQ(choice.shownPack, 1);
    carryOutMenuChoice(choice);
    const std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed, "./kubrill/two.scd\n\r");
    EXPECT_EQ(readFile("kubrill/two.scd"), recordBytes({5, 12}));
    EXPECT_FALSE(fileExists("kubrill/one.scd"));
    EXPECT_EQ(game.packIndex, 1);
    EXPECT_EQ(game.levelIndex, 1);
}

}  // namespace
