// Undo in the game: the history of the level in play, taken back a step per paced sample,
// restarts that can be undone, and a new history whenever a level starts.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/play_loop.h"
#include "game/push.h"
#include "game/session.h"
#include "input/clock.h"
#include "input/controls.h"

namespace {

// Pushed left from (5, 2), the red block turns down at (2, 2) and right at (2, 6), and stops
// at (5, 6) against the stone: three legs. Its ball lies out of reach.
const std::vector<std::string> ThroughArrows = {"", "", "..v..R", "", "", "", "..>...#", "", "", "", "", "",
                                                "", "", "#r"};
// Solved by one push right from (0, 0); a push down first leaves it unsolvable.
const std::vector<std::string> OnePushLevel = {"R.r#"};

class UndoTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        writePack("undo", {levelRecord("Arrows", ThroughArrows), levelRecord("One push", OnePushLevel)});
        game.packList = {"undo"};
        ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
        startLevel(0);
        game.level.now.cursor = {5, 2};
    }
};

TEST_F(UndoTest, UndoAfterAPushOfSeveralLegsBringsBackBlocksCursorAndTurns)
{
    const LevelPosition start = game.level.now;
    passHolding({CtlPushFollow, CtlLeft});
    ASSERT_EQ(game.level.now.turnCount, 3);
    ASSERT_EQ(game.level.now.cursor, (Cursor{5, 6}));
    const LevelPosition afterPush = game.level.now;
    // The cursor moves on before the undo; the undo brings it back too.
    passHolding({CtlUp});
    passHolding({CtlUndo});
    EXPECT_EQ(game.level.now, start);
    passHolding({CtlUndo});
    EXPECT_EQ(game.level.now, start) << "undo at the level's start does nothing";

    // A push that moved nothing is no step: the undo after it takes back the real push.
    passHolding({CtlPushFollow, CtlLeft});
    ASSERT_EQ(game.level.now, afterPush);
    passHolding({CtlPush, CtlRight});
    ASSERT_EQ(game.level.now, afterPush) << "the block at (5, 6) is against the stone";
    passHolding({CtlUndo});
    EXPECT_EQ(game.level.now, start);
}

TEST_F(UndoTest, RestartCanBeUndoneFromThePlayLoopAndTheMenu)
{
    const LevelPosition start = game.level.now;
    passHolding({CtlPush, CtlLeft});
    const LevelPosition pushed = game.level.now;
    ASSERT_NE(pushed, start);

    passHolding({CtlRestart, CtlUndo});  // restart comes first
    EXPECT_EQ(game.level.now, start);
    passHolding({CtlUndo});
    EXPECT_EQ(game.level.now, pushed) << "undo brings back the position from before the restart";

    carryOutMenuChoice({MenuRestartLevel, 0});
    EXPECT_EQ(game.level.now, start);
    // A restart at the start changes nothing, so it is no step to take back.
    passHolding({CtlRestart});
    passHolding({CtlUndo});
    EXPECT_EQ(game.level.now, pushed);
    passHolding({CtlUndo});
    EXPECT_EQ(game.level.now, start);
}

TEST_F(UndoTest, HeldUndoStepsBackOncePerPacedSampleAndWinsOverTheMenu)
{
    const LevelPosition start = game.level.now;
    passHolding({CtlPushFollow, CtlLeft});
    const LevelPosition first = game.level.now;
    passHolding({CtlPushFollow, CtlUp});
    ASSERT_NE(game.level.now, first);

    game.controls[CtlUndo] = 1;
    const uint32_t sampled = currentTicks();
    game.lastInputTick = sampled;
    playLoopPass();
    if (currentTicks() - sampled <= PlayLoopPaceMs) {
        EXPECT_NE(game.level.now, first) << "undid before the paced sample was due";
    }
    // With the menu held too, a menu that opened would wait for a choice for ever.
    game.controls[CtlMenu] = 1;
    game.lastInputTick = currentTicks() - 1000;
    playLoopPass();
    EXPECT_EQ(game.level.now, first);
    game.lastInputTick = currentTicks() - 1000;
    playLoopPass();
    EXPECT_EQ(game.level.now, start);
}

TEST_F(UndoTest, EveryOtherWayOfStartingALevelStartsANewHistory)
{
    game.recordTable = {5, 0};
    const struct {
        const char* name;
        Cursor block;  // a block to push on the level
        std::initializer_list<int> held;
        int levelAfter;
    } cases[] = {
        {"next level", {5, 2}, {CtlNextLevel}, 1},
        {"previous level", {0, 0}, {CtlPrevLevel}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.level.now.cursor = c.block;
        passHolding({CtlPush, CtlDown});
        ASSERT_TRUE(undoStep() && undoStep() == false) << "one step to take back";
        passHolding({CtlPush, CtlDown});
        passHolding(c.held);
        ASSERT_EQ(game.levelIndex, c.levelAfter);
        const LevelPosition started = game.level.now;
        passHolding({CtlUndo});
        EXPECT_EQ(game.level.now, started);
    }

    // The pack line with another pack opens it at its first level, with nothing to take back.
    writePack("other", {levelRecord("Arrows", ThroughArrows)});
    game.packList.push_back("other");
    game.level.now.cursor = {5, 2};
    passHolding({CtlPush, CtlLeft});
    carryOutMenuChoice({MenuPackLine, 1});
    ASSERT_EQ(game.packIndex, 1);
    const LevelPosition opened = game.level.now;
    EXPECT_FALSE(undoStep());
    EXPECT_EQ(game.level.now, opened);
}

TEST_F(UndoTest, ALevelSolvedAfterUndosIsRecordedWithTheCountOnTheBoard)
{
    game.levelIndex = 1;
    startLevel(1);
    game.level.now.cursor = {0, 0};
    passHolding({CtlPush, CtlDown});
    ASSERT_EQ(game.level.now.turnCount, 1);
    passHolding({CtlUndo});
    ASSERT_EQ(game.level.now.turnCount, 0);
    game.controls[CtlPush] = 1;  // cuts the panels short
    ASSERT_EQ(slideBlock(DirRight, PushMode::CursorStays), PushResult::Solved);
    completeLevel();
    EXPECT_EQ(game.recordTable[1], 1) << "the undone push was counted";
    EXPECT_EQ(game.levelIndex, 0) << "after the last level, the first";
    EXPECT_FALSE(undoStep()) << "solving starts the next level with a new history";
}

}  // namespace
