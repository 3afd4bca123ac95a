// The level in play as one value: what setting a level up, a push, a restart, an undo and a
// switch of pack do to it, and that nothing of one level or pack reaches another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/level_in_play.h"
#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/play_loop.h"
#include "game/push.h"
#include "game/screens.h"
#include "game/session.h"
#include "input/clock.h"
#include "input/controls.h"

namespace {

// The red block at (5, 2) slides left three cells to the stone at (1, 2); its ball lies out of reach.
const std::vector<std::string> SlideLeft = {"", "", ".#...R", "", "", "", "", "", "", "", "", "", "", "", "#r"};
// The blue block at (0, 0) slides down to the edge.
const std::vector<std::string> BlueColumn = {"B", "", "", "", "", "", "", "", "", "", "", "", "", "", ".#b"};

class LevelInPlayTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        writePack("first", {levelRecord("Slide", SlideLeft), levelRecord("Column", BlueColumn)});
        game.packList = {"first"};
        ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
        ASSERT_TRUE(setUpLevel(0));
        game.level.now.cursor = {5, 2};
    }

    static uint8_t blockAt(int column, int row) { return game.level.now.blockLayer[cellIndex(column, row)]; }
};

TEST_F(LevelInPlayTest, SettingUpALevelReplacesTheWholeValue)
{
    passHolding({CtlPush, CtlLeft});
    ASSERT_EQ(game.level.history.count, 1u);
    game.level.now.cursor = {9, 9};

    ASSERT_TRUE(setUpLevel(1));

    const LevelInPlay& level = game.level;
    EXPECT_EQ(level.title, "Column");
    EXPECT_EQ(level.ground, layerFromRows({"", "", "", "", "", "", "", "", "", "", "", "", "", "", ".#b"}));
    EXPECT_EQ(level.start.blockLayer, layerFromRows({"B"}));
    EXPECT_EQ(level.start.turnCount, 0);
    EXPECT_EQ(level.now, level.start);
    EXPECT_EQ(level.now.cursor, (Cursor{9, 9})) << "the cursor keeps its cell from level to level";
    EXPECT_EQ(level.history.count, 0u) << "no step of the level before";
    EXPECT_FALSE(undoStep());
}

// While the block slides, the screen shows the positions along its legs and the level in play
// stays where the push began; it becomes the push's end once, as one step.
TEST_F(LevelInPlayTest, APushIsPlayedBackWithoutWritingTheLevelThenTakenAsOneStep)
{
    const LevelPosition before = game.level.now;
    LevelPosition seenMidway;
    std::vector<uint8_t> shownMidway;
    // Three cells of 10 ms each: 15 ms in, the first cell has been shown and the second not yet.
    atSimulatedTick(currentTicks() + 15, [&] {
        seenMidway = game.level.now;
        shownMidway = displayPixels();
    });

    EXPECT_EQ(slideBlock(DirLeft, PushMode::CursorFollows), PushResult::Moved);

    EXPECT_EQ(seenMidway, before) << "the playback wrote the level in play";
    LevelPosition firstCell = before;
    stepPosition(firstCell, cellIndex(5, 2), cellIndex(4, 2), true, PushMode::CursorFollows);
    drawPlayScreen(game.level.ground, firstCell);
    EXPECT_TRUE(shownMidway == displayPixels()) << "the screen midway is not the first cell of the slide";

    EXPECT_EQ(blockAt(2, 2), RedBlock);
    EXPECT_EQ(game.level.now.cursor, (Cursor{2, 2}));
    EXPECT_EQ(game.level.now.turnCount, 1);
    EXPECT_EQ(game.level.history.count, 1u);
    ASSERT_TRUE(undoStep());
    EXPECT_EQ(game.level.now, before);

    // A push that moves nothing is no step.
    game.level.now.cursor = {7, 7};
    EXPECT_EQ(slideBlock(DirLeft, PushMode::CursorStays), PushResult::Nothing);
    EXPECT_EQ(game.level.history.count, 0u);
}

// A restart puts the start back from the value: the pack file is read when a level starts,
// not when it restarts, so a file changed on disk meanwhile changes nothing.
TEST_F(LevelInPlayTest, ARestartPutsTheStartBackFromTheValue)
{
    passHolding({CtlPush, CtlLeft});
    const LevelPosition pushed = game.level.now;
    writePack("first", {levelRecord("Other", BlueColumn)});
    game.level.now.cursor = {3, 3};

    restartLevel();

    EXPECT_EQ(game.level.title, "Slide");
    EXPECT_EQ(game.level.now.blockLayer, game.level.start.blockLayer);
    EXPECT_EQ(game.level.now.turnCount, 0);
    EXPECT_EQ(game.level.now.cursor, (Cursor{3, 3})) << "a restart leaves the cursor where it is";
    ASSERT_EQ(game.level.history.count, 2u) << "the push and the restart";

    restartLevel();
    EXPECT_EQ(game.level.history.count, 2u) << "a restart at the start is no step";
    ASSERT_TRUE(undoStep());
    EXPECT_EQ(game.level.now.blockLayer, pushed.blockLayer);
    EXPECT_EQ(game.level.now.turnCount, 1);
}

// The fault this value makes impossible: push, switch to a pack without a complete level (the
// board empties), undo: the previous pack's blocks must not come back.
TEST_F(LevelInPlayTest, SwitchingPacksLeavesNothingToUndo)
{
    writeFile("kubrill/empty.lpk", std::string(100, '\x02'));  // less than one level
    writePack("second", {levelRecord("Second", BlueColumn)});
    game.packList = {"first", "empty", "second"};
    const struct {
        const char* name;
        int pack;
        const char* title;
        Layer blocks;
    } cases[] = {
        {"a pack without a complete level", 1, "", Layer{}},
        {"a pack with levels", 2, "Second", layerFromRows({"B"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.packIndex = 0;
        ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
        ASSERT_TRUE(setUpLevel(0));
        game.level.now.cursor = {5, 2};
        passHolding({CtlPush, CtlLeft});
        ASSERT_EQ(blockAt(2, 2), RedBlock);

        carryOutMenuChoice({MenuPackLine, c.pack});
        passHolding({CtlUndo});
        passHolding({CtlUndo});

        EXPECT_EQ(game.packIndex, c.pack);
        EXPECT_EQ(game.level.title, c.title);
        EXPECT_EQ(game.level.now.blockLayer, c.blocks);
        EXPECT_EQ(game.level.now.turnCount, 0);
        EXPECT_EQ(game.level.history.count, 0u);
    }
    // Nor does the empty board restart into anything.
    game.packIndex = 1;
    preparePack(PackStart::ChosenLevel);
    restartLevel();
    EXPECT_EQ(game.level.now.blockLayer, Layer{});
    EXPECT_EQ(game.level.ground, Layer{});
}

}  // namespace
