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

// Letters in the top-left corner of the board. Upper-case R, G and Y are blocks and go to the
// block layer. Everything else that is no dot, X included, stays on the ground, so this sample has
// both kinds on each of its last two rows.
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

// Opens a two-level pack but puts no level on the board, so each test makes its own first
// setUpLevel call against the pack that preparePack opened.
class LevelSetupTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Layer withStrangeByte = layerFromRows(secondRows);
        // Column 14, row 14 lies outside the rows above, so the odd byte replaces an empty cell
        // and disturbs no block or ball.
        withStrangeByte[cellIndex(14, 14)] = 200;
        writePack("pack", {levelRecord("First", firstRows), levelRecord("Second", withStrangeByte)});
        game.packList = {"pack"};
        game.levelIndex = 0;
        ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
    }
};

TEST_F(LevelSetupTest, SplitsBlocksOffTheGround)
{
    ASSERT_TRUE(setUpLevel(0));
    // Row 1, ".#X.Gg.", splits into ".#X..g." here and "....G.." below: a cell that held a block
    // is left empty on the ground.
    const Layer expectedGround = layerFromRows({"..r....", ".#X..g.", "...>.y."});
    const Layer expectedBlocks = layerFromRows({"R......", "....G..", "..Y...."});
    EXPECT_EQ(game.level.ground, expectedGround);
    EXPECT_EQ(game.level.now.blockLayer, expectedBlocks);
    EXPECT_EQ(game.level.title, "First");
}

TEST_F(LevelSetupTest, NextLevelLeavesNothingOfThePreviousOne)
{
    ASSERT_TRUE(setUpLevel(0));
    game.level.now.cursor = {7, 3};
    // A count other than zero, so that a missed reset shows; the cursor is moved for the opposite
    // reason, as it has to survive.
    game.level.now.turnCount = 12;
    ASSERT_TRUE(setUpLevel(1));
    Layer expectedGround = layerFromRows({".......", ".......", "...b..."});
    expectedGround[cellIndex(14, 14)] = 200;  // no cell code, kept as it is
    EXPECT_EQ(game.level.ground, expectedGround);
    EXPECT_EQ(game.level.now.blockLayer, layerFromRows({".......", "...B..."}));
    EXPECT_EQ(game.level.now.turnCount, 0);
    EXPECT_EQ(game.level.now.cursor.column, 7) << "the cursor keeps its place";
    EXPECT_EQ(game.level.now.cursor.row, 3);
    EXPECT_EQ(game.level.title, "Second");
}

TEST_F(LevelSetupTest, RestartBringsTheLayoutBack)
{
    ASSERT_TRUE(setUpLevel(0));
    // A copy, since the edits below change the level in play itself.
    const LevelInPlay start = game.level;
    // Moves the red block from column 0 to column 6 by hand, without a push, so only setting the
    // level up again can bring it back.
    game.level.now.blockLayer[cellIndex(0, 0)] = Empty;
    game.level.now.blockLayer[cellIndex(6, 0)] = RedBlock;
    game.level.now.turnCount = 5;
    game.level.now.cursor = {6, 0};
    ASSERT_TRUE(setUpLevel(0));
    EXPECT_EQ(game.level.ground, start.ground);
    EXPECT_EQ(game.level.now.blockLayer, start.now.blockLayer);
    EXPECT_EQ(game.level.now.turnCount, 0);
    EXPECT_EQ(game.level.now.cursor.column, 6);
}

TEST_F(LevelSetupTest, NoLevelOutsideThePackChangesAnything)
{
    ASSERT_TRUE(setUpLevel(1));
    game.level.now.turnCount = 9;
    const LevelInPlay before = game.level;
    // One below the first index, the first index past a pack of two levels, and one far past it.
    for (int32_t level : {-1, 2, 1000}) {
        EXPECT_FALSE(setUpLevel(level)) << level;
        EXPECT_EQ(game.level.ground, before.ground) << level;
        EXPECT_EQ(game.level.now.blockLayer, before.now.blockLayer) << level;
        EXPECT_EQ(game.level.now.turnCount, 9) << level;
        EXPECT_EQ(game.level.title, "Second") << level;
    }
}

// openPack as the menus call it: it draws the title plate and waits on it.
class OpenPackTest : public ScreenTest {};

TEST_F(OpenPackTest, StartsTheChosenLevelAndShowsItsPlate)
{
    writePack("pack", {levelRecord("First", firstRows), levelRecord("Second", secondRows)});
    // One record for each level: 3 for the first and 0, meaning none, for the second.
    // FirstWithoutRecord therefore picks index 1 although levelIndex was 0.
    writeFile("kubrill/pack.scd", recordBytes({3, 0}));
    game.packList = {"pack"};
    game.levelIndex = 0;
    game.level.now.turnCount = 4;
    game.controls[CtlPush] = 1;  // skips the plate after its first 500 ms
    const uint32_t start = currentTicks();
    openPack(PackStart::FirstWithoutRecord);
    EXPECT_GT(currentTicks() - start, 500u);
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(game.level.title, "Second");
    EXPECT_EQ(game.level.now.turnCount, 0);
    EXPECT_EQ(game.level.now.blockLayer, layerFromRows({".......", "...B..."}));
}

TEST_F(OpenPackTest, NothingStartsWithoutAnOpenPack)
{
    // No pack list, a missing pack, a pack of no level: no level starts, so no plate waits.
    writeFile("kubrill/short.lpk", "short");
    const std::vector<PackList> lists = {{}, {"missing"}, {"short"}, {"../short"}};
    for (const PackList& list : lists) {
        game.packList = list;
        // With the empty list even index 0 is out of range, and both calls below have to cope with
        // that.
        game.packIndex = 0;
        game.levelIndex = 0;
        const uint32_t start = currentTicks();
        openPack(PackStart::ChosenLevel);
        startLevel(0);  // as restart, next level or "Restart level" would
        // The limit covers both calls together and stays under the 500 ms that a single plate
        // holds even with Push down.
        EXPECT_LT(currentTicks() - start, 400u) << (list.empty() ? "no packs" : list[0]);
        EXPECT_EQ(game.level.now.blockLayer, Layer{});
    }
}

}  // namespace
