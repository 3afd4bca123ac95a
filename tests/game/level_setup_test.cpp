// Putting a level of the open pack on the board, and opening a pack from the menus.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/session.h"
#include "input/clock.h"

namespace {

const std::vector<std::string> firstRows = {
    "R.r....",
    ".#X.Gg.",
    "..Y>.y.",
};
const std::vector<std::string> secondRows = {
    ".......",
    "...B...",
    "...b...",
};

class LevelSetupTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Layer withStrangeByte = layerFromRows(secondRows);
        withStrangeByte[cellIndex(14, 14)] = 200;
        writePack("pack", {levelRecord("First", firstRows), levelRecord("Second", withStrangeByte)});
        game.packList = {"pack"};
        game.levelIndex = 0;
        ASSERT_TRUE(preparePack(0));
    }
};

TEST_F(LevelSetupTest, SplitsBlocksOffTheGround)
{
    ASSERT_TRUE(setUpLevel(0));
    const Layer expectedGround = layerFromRows({"..r....", ".#X..g.", "...>.y."});
    const Layer expectedBlocks = layerFromRows({"R......", "....G..", "..Y...."});
    EXPECT_EQ(game.board.groundLayer, expectedGround);
    EXPECT_EQ(game.board.blockLayer, expectedBlocks);
    EXPECT_EQ(game.levelTitle, "First");
}

TEST_F(LevelSetupTest, NextLevelLeavesNothingOfThePreviousOne)
{
    ASSERT_TRUE(setUpLevel(0));
    game.cursor = {7, 3};
    game.turnCount = 12;
    ASSERT_TRUE(setUpLevel(1));
    Layer expectedGround = layerFromRows({".......", ".......", "...b..."});
    expectedGround[cellIndex(14, 14)] = 200;  // no cell code, kept as it is
    EXPECT_EQ(game.board.groundLayer, expectedGround);
    EXPECT_EQ(game.board.blockLayer, layerFromRows({".......", "...B..."}));
    EXPECT_EQ(game.turnCount, 0);
    EXPECT_EQ(game.cursor.column, 7) << "the cursor keeps its place";
    EXPECT_EQ(game.cursor.row, 3);
    EXPECT_EQ(game.levelTitle, "Second");
}

TEST_F(LevelSetupTest, RestartBringsTheLayoutBack)
{
    ASSERT_TRUE(setUpLevel(0));
    const Board start = game.board;
    game.board.blockLayer[cellIndex(0, 0)] = Empty;
    game.board.blockLayer[cellIndex(6, 0)] = RedBlock;
    game.turnCount = 5;
    game.cursor = {6, 0};
    ASSERT_TRUE(setUpLevel(0));
    EXPECT_EQ(game.board.groundLayer, start.groundLayer);
    EXPECT_EQ(game.board.blockLayer, start.blockLayer);
    EXPECT_EQ(game.turnCount, 0);
    EXPECT_EQ(game.cursor.column, 6);
}

TEST_F(LevelSetupTest, NoLevelOutsideThePackChangesAnything)
{
    ASSERT_TRUE(setUpLevel(1));
    game.turnCount = 9;
    const Board before = game.board;
    for (int32_t level : {-1, 2, 1000}) {
        EXPECT_FALSE(setUpLevel(level)) << level;
        EXPECT_EQ(game.board.groundLayer, before.groundLayer) << level;
        EXPECT_EQ(game.board.blockLayer, before.blockLayer) << level;
        EXPECT_EQ(game.turnCount, 9) << level;
        EXPECT_EQ(game.levelTitle, "Second") << level;
    }
}

// openPack as the menus call it: it draws the title plate and waits on it.
class OpenPackTest : public ScreenTest {};

TEST_F(OpenPackTest, StartsTheChosenLevelAndShowsItsPlate)
{
    writePack("pack", {levelRecord("First", firstRows), levelRecord("Second", secondRows)});
    writeFile("kubrill/pack.scd", recordBytes({3, 0}));
    game.packList = {"pack"};
    game.levelIndex = 0;
    game.turnCount = 4;
    game.controls[CtlPush] = 1;  // skips the plate after its first 500 ms
    const uint32_t start = currentTicks();
    openPack(1);
    EXPECT_GT(currentTicks() - start, 500u);
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(game.levelTitle, "Second");
    EXPECT_EQ(game.turnCount, 0);
    EXPECT_EQ(game.board.blockLayer, layerFromRows({".......", "...B..."}));
}

TEST_F(OpenPackTest, NothingStartsWithoutAnOpenPack)
{
    // No pack list, a missing pack, a pack of no level: no level starts, so no plate waits.
    writeFile("kubrill/short.lpk", "short");
    const std::vector<PackList> lists = {{}, {"missing"}, {"short"}, {"../short"}};
    for (const PackList& list : lists) {
        game.packList = list;
        game.packIndex = 0;
        game.levelIndex = 0;
        const uint32_t start = currentTicks();
        openPack(0);
        startLevel(0);  // as restart, next level or "Restart level" would
        EXPECT_LT(currentTicks() - start, 400u) << (list.empty() ? "no packs" : list[0]);
        EXPECT_EQ(game.board.blockLayer, Layer{});
    }
}

}  // namespace
