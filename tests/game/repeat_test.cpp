// How far a press of a given length goes, in each layout, on the simulated clock: the cursor
// and undo in the play loop, the pointer in the in-game menu. In our layouts a press steps once
// at once and repeats only when held longer than 250 ms; gp2x steps at every paced sample.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/menus.h"
#include "game/play_loop.h"
#include "game/push.h"
#include "game/session.h"
#include "input/clock.h"
#include "input/controls.h"

namespace {

// A red block on a free top row; its ball lies out of reach, so pushes never solve the level.
const std::vector<std::string> OpenRow = {"R", "", "", "", "", "", "", "", "", "", "", "", "", "", "#r"};

constexpr int PushesMade = 12;
constexpr uint32_t AfterRelease = 400;  // how long the loop runs on once the control is let go

struct PressCase {
    const ButtonLayout* layout;
    uint32_t holdMs;
    int cursorSteps;
    int undoSteps;    // -1: the layout has no undo
    int pointerLine;  // where the pointer ends from "Save Records": the steps, round the four lines
};

const PressCase Cases[] = {
    // The console's pacing: one step at once after a pause, then one per paced sample
    // (76 ms in play, 96 ms in the menu).
    {&Gp2xLayout, 60, 1, -1, 1},
    {&Gp2xLayout, 200, 3, -1, 3},
    {&Gp2xLayout, 600, 8, -1, 3},  // 7 steps in the menu
    // Ours: a short press or a tap is one step; held, the repeats start after 250 ms.
    {&DinguxLayout, 60, 1, 1, 1},
    {&DinguxLayout, 200, 1, 1, 1},
    {&DinguxLayout, 700, 7, 7, 2},  // 6 steps in the menu
    {&MiyooLayout, 60, 1, 1, 1},
    {&MiyooLayout, 200, 1, 1, 1},
    {&MiyooLayout, 700, 7, 7, 2},
    {&PcLayout, 60, 1, 1, 1},
    {&PcLayout, 200, 1, 1, 1},
    {&PcLayout, 700, 7, 7, 2},
};

class RepeatTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        writePack("row", {levelRecord("Open row", OpenRow)});
        game.packList = {"row"};
        ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
        ASSERT_TRUE(setUpLevel(0));
    }

    // Holds the slot from now for holdMs, as after a pause, and runs the play loop until
    // AfterRelease past the release.
    static void pressInPlay(int slot, uint32_t holdMs)
    {
        game.controls.fill(0);
        game.playRepeat.see(game.controls, currentTicks());
        game.lastInputTick = currentTicks() - 1000;
        const uint32_t start = currentTicks();
        game.controls[slot] = 1;
        atSimulatedTick(start + holdMs, [slot] { game.controls[slot] = 0; });
        while (currentTicks() - start < holdMs + AfterRelease)
            playLoopPass();
    }
};

TEST_F(RepeatTest, CursorStepsForAPressOfEachLength)
{
    for (const PressCase& c : Cases) {
        SCOPED_TRACE(std::string(c.layout->name) + ", held " + std::to_string(c.holdMs) + " ms");
        game.buttonLayout = c.layout;
        game.level.now.cursor = {0, 5};
        pressInPlay(CtlRight, c.holdMs);
        EXPECT_EQ(game.level.now.cursor.column, c.cursorSteps);
        EXPECT_EQ(game.level.now.cursor.row, 5);
    }
}

TEST_F(RepeatTest, UndoStepsForAPressOfEachLength)
{
    for (const PressCase& c : Cases) {
        if (c.undoSteps < 0)
            continue;
        SCOPED_TRACE(std::string(c.layout->name) + ", held " + std::to_string(c.holdMs) + " ms");
        game.buttonLayout = c.layout;
        startLevel(0);
        game.level.now.cursor = {0, 0};
        for (int i = 0; i < PushesMade; ++i)
            slideBlock(i % 2 == 0 ? DirRight : DirLeft, PushMode::CursorFollows);
        ASSERT_EQ(game.level.now.turnCount, PushesMade);
        pressInPlay(CtlUndo, c.holdMs);
        EXPECT_EQ(PushesMade - game.level.now.turnCount, c.undoSteps);
    }
}

TEST_F(RepeatTest, MenuPointerStepsForAPressOfEachLength)
{
    for (const PressCase& c : Cases) {
        SCOPED_TRACE(std::string(c.layout->name) + ", held " + std::to_string(c.holdMs) + " ms");
        game.buttonLayout = c.layout;
        game.controls.fill(0);
        // Down a while after the menu opened, for holdMs, with a paced sample falling due just
        // then, as after a pause; then Space, alone, chooses the line.
        const uint32_t start = currentTicks() + 50;
        game.lastInputTick = start - MenuPaceMs - 1;
        atSimulatedTick(start, [c, start] {
            game.controls[CtlDown] = 1;
            atSimulatedTick(start + c.holdMs, [start, c] {
                game.controls[CtlDown] = 0;
                atSimulatedTick(start + c.holdMs + AfterRelease, [] { game.controls[CtlPush] = 1; });
            });
        });
        EXPECT_EQ(runGameMenu().line, c.pointerLine);
    }
}

}  // namespace
