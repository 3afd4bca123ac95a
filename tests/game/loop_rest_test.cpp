// The loops rest when a pass leaves nothing to do: the play loop draws only what changed and
// rests until the next paced sample or the player's next input; the menus keep their pacing
// while they rest between samples. The rest used here sleeps on the simulated clock and notes
// each rest it takes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/menus.h"
#include "game/play_loop.h"
#include "game/screens.h"
#include "game/session.h"
#include "gfx/layout.h"
#include "input/clock.h"
#include "input/controls.h"
#include "input/rest.h"

namespace {

// The red block at (3, 2) slides right to (6, 2) against the stone; its ball lies out of reach.
const std::vector<std::string> FreeBlock = {"", "", "...R...#", "", "", "", "", "", "", "", "", "", "", "", "#r"};

// A rest far ahead is a rest until input (the game's own looks some 24 days ahead).
bool untilInput(const RestTaken& rest) { return rest.dueTick - rest.startTick > 3600000; }

// The rests that wake on input: those the loops take (the slide's steps sleep without waking).
std::vector<RestTaken> loopRests()
{
    std::vector<RestTaken> rests;
    for (const RestTaken& rest : restsTaken())
        if (rest.wakeOnInput)
            rests.push_back(rest);
    return rests;
}

class LoopRestTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        SDL_Event drained;
        while (SDL_PollEvent(&drained)) {
        }
        useRest(sleepingRest);
        writePack("loop", {levelRecord("Free", FreeBlock)});
        game.packList = {"loop", "other"};
        ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
        ASSERT_TRUE(setUpLevel(0));
        game.level.now.cursor = {3, 2};
    }

    // Paints the whole display one colour, so that a redraw shows.
    static void paintDisplay()
    {
        SDL_FillRect(game.display, nullptr, SDL_MapRGB(game.display->format, 255, 0, 255));
    }
    static bool redrawn() { return pixelAt(SidePanelX + 1, 1) != rgb(255, 0, 255); }
};

TEST_F(LoopRestTest, PlayLoopDrawsWhatChangedAndRestsUntilTheNextPassHasWork)
{
    enum Rest { NoRest, RestUntilInput, RestUntilSample };
    const struct {
        const char* name;
        std::vector<int> held;
        int column;  // the cursor's, on row 2: 3 is the block, 1 an empty cell
        bool sampleDue;
        bool redraws;
        Rest rest;
    } cases[] = {
        {"nothing held", {}, 3, true, false, RestUntilInput},
        {"Left held, the sample just taken", {CtlLeft}, 3, false, false, RestUntilSample},
        {"Left held, a sample due: the cursor moves", {CtlLeft}, 3, true, true, NoRest},
        {"Left and Right held cancel out", {CtlLeft, CtlRight}, 3, true, false, RestUntilSample},
        {"undo held with nothing to take back", {CtlUndo}, 3, true, false, RestUntilSample},
        {"Space alone", {CtlPush}, 3, true, false, RestUntilInput},
        {"Space and Left on a cell without a block", {CtlPush, CtlLeft}, 1, true, false, RestUntilInput},
        {"Space and Right on the block: it slides", {CtlPush, CtlRight}, 3, true, true, NoRest},
        {"Start, which does nothing in play", {CtlStart}, 3, true, false, RestUntilInput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(setUpLevel(0));
        game.level.now.cursor = {c.column, 2};
        game.controls.fill(0);
        for (int slot : c.held)
            game.controls[slot] = 1;
        game.lastInputTick = c.sampleDue ? currentTicks() - 1000 : currentTicks();
        paintDisplay();
        const size_t before = loopRests().size();

        playLoopPass();

        EXPECT_EQ(redrawn(), c.redraws);
        const std::vector<RestTaken> rests = loopRests();
        if (c.rest == NoRest) {
            EXPECT_EQ(rests.size(), before) << "a pass that changed the screen rested";
            continue;
        }
        ASSERT_EQ(rests.size(), before + 1);
        const RestTaken& rest = rests.back();
        if (c.rest == RestUntilInput)
            EXPECT_TRUE(untilInput(rest)) << "rested until " << rest.dueTick - rest.startTick << " ms ahead";
        else
            EXPECT_EQ(rest.dueTick, game.lastInputTick + PlayLoopPaceMs + 1);
    }
}

TEST_F(LoopRestTest, PlayLoopShowsItsPictureAgainWhenTheWindowAsksForIt)
{
    paintDisplay();
    SDL_Event expose{};
    expose.type = SDL_VIDEOEXPOSE;
    ASSERT_EQ(SDL_PushEvent(&expose), 0);
    playLoopPass();
    EXPECT_TRUE(redrawn());
    paintDisplay();
    playLoopPass();
    EXPECT_FALSE(redrawn()) << "the request was answered more than once";
}

// A one-level pack solved by one push from its start: the level starts again in the very
// position the push began from, yet the pass must draw the board over the title plate.
TEST_F(LoopRestTest, PlayLoopDrawsTheBoardAfterAnythingElseWasShown)
{
    writePack("single", {levelRecord("One hop", std::vector<std::string>{"", "..R.r#"})});
    game.packList = {"single"};
    game.packIndex = 0;
    game.levelIndex = 0;
    ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
    ASSERT_TRUE(setUpLevel(0));
    game.level.now.cursor = {2, 1};
    game.controls[CtlPush] = 1;
    game.controls[CtlRight] = 1;

    playLoopPass();

    ASSERT_EQ(game.level.now.blockLayer[cellIndex(2, 1)], RedBlock) << "the level did not start again";
    ASSERT_NE(recordOf(0), 0) << "the level was not completed";
    const std::vector<uint8_t> shown = displayPixels();
    drawBoardScreen();
    EXPECT_TRUE(shown == displayPixels()) << "the screen does not show the board after the title plate";
}

// Down held from the start, Push from 150 ms on: resting between its samples, a menu still
// takes one every 96 ms, so the pointer steps twice (at once and 96 ms later) before Push chooses.
TEST_F(LoopRestTest, MenusKeepTheirPacingWhileTheyRest)
{
    const struct {
        const char* name;
        std::function<int()> run;
    } menus[] = {
        {"title menu", [] { return runTitleMenu(); }},
        {"in-game menu", [] { return runGameMenu().line; }},
    };
    for (const auto& menu : menus) {
        SCOPED_TRACE(menu.name);
        game.controls.fill(0);
        game.controls[CtlDown] = 1;
        const uint32_t start = currentTicks();
        game.lastInputTick = start - 1000;
        atSimulatedTick(start + 150, [] {
            game.controls.fill(0);
            game.controls[CtlPush] = 1;
        });
        const size_t before = loopRests().size();

        EXPECT_EQ(menu.run(), MenuPackLine);

        const std::vector<RestTaken> rests = loopRests();
        EXPECT_LE(rests.size() - before, 4u) << "the menu spun between its samples";
        EXPECT_LT(currentTicks() - start, 250u) << "the menu rested past the sample that chose";
    }
}

}  // namespace
