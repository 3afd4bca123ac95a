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

// Runs the title menu and the menu inside a level with controls written straight into the global
// game state, then checks the line chosen, the pack shown and what carrying out a choice does to
// packs, levels and record files. A menu call returns only after a choice, so the controls and the
// time of the last sample must be set before it. MenuDrive changes the held controls on the
// simulated clock while the menu runs. MenuChoice opens no menu: it prepares a level in play and
// hands choices directly to carryOutMenuChoice.
class MenuTest : public ScreenTest {
protected:
    static void holdPushWithSampleDue()
    {
        // The control stays held until something clears it, so the menu needs no key event to see
        // Push. Moving the last sample 1000 ms into the past makes the next one due at once.
        game.controls[CtlPush] = 1;
        game.lastInputTick = currentTicks() - 1000;
    }
};

TEST_F(MenuTest, TitleOpensOnStartAndTheFirstPack)
{
    game.packList = {"one", "two", "three"};
    // Starting on the third pack makes the final 0 meaningful: the menu itself must have gone back
    // to the first pack.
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
    // On disk the second level has no record. The 12 set below exists only in memory, so the file
    // can hold it only if the menu's save wrote it.
    writeFile("kubrill/two.scd", recordBytes({5, 0}));
    game.packList = {"one", "two"};
    game.packIndex = 1;
    game.levelIndex = 1;
    ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
    ASSERT_TRUE(setUpLevel(1));
    game.recordTable[1] = 12;

    holdPushWithSampleDue();
    // Output still buffered from earlier would otherwise be flushed into the captured text and
    // break the exact comparison below.
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    const GameMenuChoice choice = runGameMenu();
    EXPECT_EQ(choice.line, MenuSaveRecords);
    EXPECT_EQ(choice.shownPack, 1);
    carryOutMenuChoice(choice);
    const std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed, "./kubrill/two.scd\n\r");
    // The whole table is written: the first level keeps its 5 and the second changes from 0 to 12.
    EXPECT_EQ(readFile("kubrill/two.scd"), recordBytes({5, 12}));
    EXPECT_FALSE(fileExists("kubrill/one.scd"));
    EXPECT_EQ(game.packIndex, 1);
    EXPECT_EQ(game.levelIndex, 1);
}

}  // namespace

namespace {

// Holds each set of controls for one paced sample of the menu, the next set taking over
// halfway between two samples; the last set stays held. The simulated clock makes the switches.
class MenuDrive : public MenuTest {
protected:
    // Needs at least one set of controls, because the first is held before the menu starts. The
    // last set should lead to a choice, or the menu call that follows would not return.
    void driveSamples(std::vector<std::vector<int>> steps)
    {
        steps_ = std::move(steps);
        step_ = 0;
        holdStep();
        game.lastInputTick = currentTicks() - 1000;  // the first sample is due at once
        scheduleNextStep(currentTicks() + 50);
    }

private:
    void holdStep()
    {
        game.controls.fill(0);
        for (int slot : steps_[step_])
            game.controls[slot] = 1;
    }
    void scheduleNextStep(uint32_t at)
    {
        // With three sets, two switches are made: after the second, step_ is 2 and 2 + 1 reaches
        // the size, so nothing more is scheduled.
        if (step_ + 1 >= steps_.size())
            return;
        // Each switch is timed from the planned time of the one before, not from when the callback
        // ran, so a late callback does not shift the later ones.
        atSimulatedTick(at, [this, at] {
            ++step_;
            holdStep();
            scheduleNextStep(at + MenuPaceMs + 2);
        });
    }
    std::vector<std::vector<int>> steps_;
    size_t step_ = 0;
};

// The expected lines fix the order Save Records, Restart level, pack line, Reboot. Four Downs
// therefore come back to the start, and one Up from the start lands on Reboot.
TEST_F(MenuDrive, GameMenuReturnsTheLineAndThePackChosen)
{
    game.packList = {"one", "two", "three"};
    const struct {
        const char* name;
        int openPack;
        std::vector<std::vector<int>> steps;
        int line;
        int shownPack;
    } cases[] = {
        {"Push at once chooses Save Records", 1, {{CtlPush}}, MenuSaveRecords, 1},
        {"Down then Push chooses Restart level", 1, {{CtlDown}, {CtlPush}}, MenuRestartLevel, 1},
        {"Up from the first line wraps to Reboot", 0, {{CtlUp}, {CtlPush}}, MenuReboot, 0},
        {"Down four times wraps back to Save Records", 0, {{CtlDown}, {CtlDown}, {CtlDown}, {CtlDown}, {CtlPush}},
         MenuSaveRecords, 0},
        {"Down with Push held moves the pointer, it does not choose", 0, {{CtlDown, CtlPush}, {CtlPush}},
         MenuRestartLevel, 0},
        {"Right on the pack line leafs to the next pack", 0, {{CtlDown}, {CtlDown}, {CtlRight}, {CtlPush}},
         MenuPackLine, 1},
        {"Right on the last pack stays there", 2, {{CtlDown}, {CtlDown}, {CtlRight}, {CtlPush}}, MenuPackLine, 2},
        {"Left on the first pack stays there", 0, {{CtlDown}, {CtlDown}, {CtlLeft}, {CtlPush}}, MenuPackLine, 0},
        {"Right on another line does nothing", 0, {{CtlRight}, {CtlDown}, {CtlPush}}, MenuRestartLevel, 0},
    };
    for (const auto& c : cases) {
        game.packIndex = c.openPack;
        driveSamples(c.steps);
        const GameMenuChoice choice = runGameMenu();
        EXPECT_EQ(choice.line, c.line) << c.name;
        EXPECT_EQ(choice.shownPack, c.shownPack) << c.name;
        // Leafing shows only in the returned choice. The open pack stays as it was until
        // carryOutMenuChoice acts.
        EXPECT_EQ(game.packIndex, c.openPack) << c.name << ": leafing changed the open pack";
    }
}

class MenuChoice : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        writePack("one", {levelRecord("One A", std::vector<std::string>{"R.r"}),
                          levelRecord("One B", std::vector<std::string>{".R.r"})});
        writePack("two", {levelRecord("Two A", std::vector<std::string>{"B.b"})});
        game.packList = {"one", "two"};
        game.packIndex = 0;
        // Set before the pack is prepared, since ChosenLevel keeps the index it finds.
        game.levelIndex = 1;
        ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
        ASSERT_TRUE(setUpLevel(1));
        // Level "One B" has its red block in column 1 and its ball in column 3. Moving the block
        // to column 2 and setting 7 turns gives a state that a fresh start must visibly undo.
        game.level.now.blockLayer[cellIndex(1, 0)] = 0;  // a push made in the level
        game.level.now.blockLayer[cellIndex(2, 0)] = RedBlock;
        game.level.now.turnCount = 7;
    }
};

TEST_F(MenuChoice, RestartStartsTheLevelAfresh)
{
    carryOutMenuChoice({MenuRestartLevel, 1});  // a pack leafed to but not chosen is forgotten
    EXPECT_EQ(game.packIndex, 0);
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(game.level.now.turnCount, 0);
    EXPECT_EQ(game.level.now.blockLayer[cellIndex(1, 0)], RedBlock);
}

TEST_F(MenuChoice, ThePackLineOpensAnotherPackAtItsFirstLevel)
{
    carryOutMenuChoice({MenuPackLine, 1});
    EXPECT_EQ(game.packIndex, 1);
    // The level index was 1 in the pack left behind, so 0 shows that it was reset and not carried
    // over.
    EXPECT_EQ(game.levelIndex, 0);
    EXPECT_EQ(game.level.title, "Two A");
    EXPECT_EQ(game.level.now.turnCount, 0);
}

TEST_F(MenuChoice, ThePackLineWithTheOpenPackChangesNothing)
{
    // A copy taken before the call, with the moved block in it, so setting the level up again
    // would show as a difference.
    const LevelInPlay before = game.level;
    carryOutMenuChoice({MenuPackLine, 0});
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(game.level.now.turnCount, 7);
    EXPECT_EQ(game.level.now.blockLayer, before.now.blockLayer);
}

}  // namespace
