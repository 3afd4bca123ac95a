// The pointer: a press made a tap or a swipe, what lies under a point of the picture, and
// what a tap or a swipe does on the board, in the menus and on the controls card, in the
// layout where the pointer plays and nowhere else. The full screen keys as well.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/controls_card.h"
#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/menus.h"
#include "game/play_loop.h"
#include "game/session.h"
#include "gfx/board_screen.h"
#include "input/controls.h"
#include "input/pointer.h"

namespace {

// One step of a press: the button down, a movement, or the button up, at a point.
enum class Step { Down, Move, Up };
struct PointerStep {
    Step step;
    int x;
    int y;
};

// The gestures a tracker gives for the steps, written "tap x,y" or "swipe DIR from x,y".
std::vector<std::string> gesturesOf(const std::vector<PointerStep>& steps)
{
    static const char* const ways[] = {"left", "right", "up", "down"};
    PointerTracker tracker;
    std::vector<std::string> gestures;
    for (const PointerStep& s : steps) {
        std::optional<PointerGesture> gesture;
        const FramePoint at{s.x, s.y};
        if (s.step == Step::Down)
            pointerPressed(tracker, at);
        else if (s.step == Step::Move)
            gesture = pointerMoved(tracker, at);
        else
            gesture = pointerReleased(tracker, at);
        if (!gesture)
            continue;
        const std::string from = std::to_string(gesture->at.x) + "," + std::to_string(gesture->at.y);
        gestures.push_back(gesture->swipe ? "swipe " + std::string(ways[*gesture->swipe]) + " from " + from
                                          : "tap " + from);
    }
    return gestures;
}

struct GestureCase {
    const char* name;
    std::vector<PointerStep> steps;
    std::vector<std::string> gestures;
};

}  // namespace

TEST(PointerGestures, APressIsATapOrASwipeByHowFarItTravels)
{
    const std::vector<GestureCase> cases = {
        {"still", {{Step::Down, 40, 50}, {Step::Up, 40, 50}}, {"tap 40,50"}},
        {"a shake short of half a cell", {{Step::Down, 40, 50}, {Step::Move, 47, 43}, {Step::Up, 33, 57}}, {"tap 40,50"}},
        {"right", {{Step::Down, 40, 50}, {Step::Move, 44, 51}, {Step::Move, 48, 52}, {Step::Up, 60, 52}},
         {"swipe right from 40,50"}},
        {"left", {{Step::Down, 40, 50}, {Step::Move, 32, 50}, {Step::Up, 32, 50}}, {"swipe left from 40,50"}},
        {"up", {{Step::Down, 40, 50}, {Step::Move, 43, 42}, {Step::Up, 43, 30}}, {"swipe up from 40,50"}},
        {"down", {{Step::Down, 40, 50}, {Step::Move, 35, 58}, {Step::Up, 35, 58}}, {"swipe down from 40,50"}},
        {"the longer axis wins", {{Step::Down, 40, 50}, {Step::Move, 50, 39}, {Step::Up, 50, 39}},
         {"swipe up from 40,50"}},
        {"a flick seen only at the release", {{Step::Down, 40, 50}, {Step::Up, 40, 70}}, {"swipe down from 40,50"}},
        {"one swipe a press, however it turns",
         {{Step::Down, 40, 50}, {Step::Move, 50, 50}, {Step::Move, 50, 80}, {Step::Move, 10, 80}, {Step::Up, 40, 50}},
         {"swipe right from 40,50"}},
        {"a release without its press", {{Step::Up, 40, 50}}, {}},
        {"movement without a press", {{Step::Move, 40, 50}, {Step::Move, 80, 50}}, {}},
        {"two presses", {{Step::Down, 1, 2}, {Step::Up, 1, 2}, {Step::Down, 100, 100}, {Step::Up, 100, 120}},
         {"tap 1,2", "swipe down from 100,100"}},
    };
    for (const GestureCase& c : cases)
        EXPECT_EQ(gesturesOf(c.steps), c.gestures) << c.name;
}

TEST(PointerGestures, WindowPointsAreReadAgainstThePictureAsShown)
{
    struct Case {
        PointerFrame frame;
        int windowX, windowY;
        int x, y;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1}, 17, 33, 17, 33},
        {{0, 0, 3}, 17, 33, 5, 11},
        // A 1280x1024 screen at 4: the picture 1280x960, 32 lines of black above it.
        {{0, 32, 4}, 639, 32, 159, 0},
        {{0, 32, 4}, 639, 31, 159, -1},  // just above the picture: outside it, not on its first line
        {{80, 0, 2}, 0, 0, -40, 0},
    };
    for (const Case& c : cases) {
        const FramePoint at = framePointOf(c.frame, c.windowX, c.windowY);
        EXPECT_EQ(at.x, c.x) << c.windowX << "," << c.windowY << " at factor " << c.frame.factor;
        EXPECT_EQ(at.y, c.y) << c.windowX << "," << c.windowY << " at factor " << c.frame.factor;
    }
}

TEST(PointerTargets, CellsAndMenuLinesUnderAPoint)
{
    EXPECT_EQ(boardCellAt(0, 0), (std::optional<Cursor>{Cursor{0, 0}}));
    EXPECT_EQ(boardCellAt(239, 239), (std::optional<Cursor>{Cursor{14, 14}}));
    EXPECT_EQ(boardCellAt(88, 101), (std::optional<Cursor>{Cursor{5, 6}}));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{240, 10}, {10, 240}, {-1, 5}, {300, 100}})
        EXPECT_EQ(boardCellAt(x, y), std::nullopt) << x << "," << y << " is off the board";

    // The title's lines: bands of 18 pixels from the first marker down, across the picture.
    EXPECT_EQ(titleMenuLineAt(160, 161), std::nullopt);
    EXPECT_EQ(titleMenuLineAt(10, 162), std::optional<int>{0});
    EXPECT_EQ(titleMenuLineAt(300, 197), std::optional<int>{1});
    EXPECT_EQ(titleMenuLineAt(100, 233), std::optional<int>{3});
    EXPECT_EQ(titleMenuLineAt(100, 234), std::nullopt);

    // The in-game menu's lines, inside its panel only.
    EXPECT_EQ(gameMenuLineAt(100, 84), std::nullopt);
    EXPECT_EQ(gameMenuLineAt(100, 85), std::optional<int>{0});
    EXPECT_EQ(gameMenuLineAt(41, 104), std::optional<int>{1});
    EXPECT_EQ(gameMenuLineAt(198, 156), std::optional<int>{3});
    EXPECT_EQ(gameMenuLineAt(100, 157), std::nullopt);
    EXPECT_EQ(gameMenuLineAt(40, 104), std::nullopt);
    EXPECT_EQ(gameMenuLineAt(199, 104), std::nullopt);
}

namespace {

void pushMouse(uint8_t type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
    }
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

// A tap at the centre of a cell, and a swipe from it the length of two cells.
void tapCell(int column, int row)
{
    pushMouse(SDL_MOUSEBUTTONDOWN, 16 * column + 8, 16 * row + 8);
    pushMouse(SDL_MOUSEBUTTONUP, 16 * column + 8, 16 * row + 8);
}

void swipeCell(int column, int row, int across, int down)
{
    const int x = 16 * column + 8;
    const int y = 16 * row + 8;
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    pushMouse(SDL_MOUSEMOTION, x + 16 * across, y + 16 * down);
    pushMouse(SDL_MOUSEMOTION, x + 32 * across, y + 32 * down);
    pushMouse(SDL_MOUSEBUTTONUP, x + 32 * across, y + 32 * down);
}

void tapAt(int x, int y)
{
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    pushMouse(SDL_MOUSEBUTTONUP, x, y);
}

// The red block at (5, 2) slides left to the stone at (1, 2); the blue one at (8, 8) has room all round.
const std::vector<std::string> TwoBlocks = {"", "", ".#...R", "", "", "", "", "", "........B", "", "", "", "", "", "#r"};

class PointerPlayTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        SDL_Event drained;
        while (SDL_PollEvent(&drained)) {
        }
        while (takePointerGesture()) {
        }
        writePack("first", {levelRecord("Two", TwoBlocks)});
        writePack("second", {levelRecord("Two again", TwoBlocks)});
        game.packList = {"first", "second"};
        ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
        ASSERT_TRUE(setUpLevel(0));
        game.level.now.cursor = {0, 0};
        game.buttonLayout = &PcLayout;
    }

    // Play loop passes until the events queued so far and their gestures are all taken.
    static void playThrough()
    {
        for (int pass = 0; pass < 20; ++pass)
            playLoopPass();
    }

    static uint8_t blockAt(int column, int row) { return game.level.now.blockLayer[cellIndex(column, row)]; }
};

}  // namespace

TEST_F(PointerPlayTest, ATapPutsTheCursorOnTheCellAndASwipePushesItsBlockWithTheCursorFollowing)
{
    tapCell(11, 4);
    playThrough();
    EXPECT_EQ(game.level.now.cursor, (Cursor{11, 4}));

    swipeCell(5, 2, -1, 0);
    playThrough();
    EXPECT_EQ(blockAt(2, 2), RedBlock) << "the red block did not slide left";
    EXPECT_EQ(game.level.now.cursor, (Cursor{2, 2})) << "the cursor did not follow the block";
    EXPECT_EQ(game.level.now.turnCount, 1);

    // A swipe from an empty cell pushes nothing, a tap off the board does nothing at all.
    swipeCell(12, 12, 0, 1);
    tapAt(280, 120);
    playThrough();
    EXPECT_EQ(game.level.now.cursor, (Cursor{12, 12}));
    EXPECT_EQ(game.level.now.turnCount, 1);
    EXPECT_FALSE(pointerGestureWaiting());
}

TEST_F(PointerPlayTest, GesturesComeInTurnAndOnlyTheLastFewAreKept)
{
    swipeCell(8, 8, 0, -1);  // blue up to the top edge
    swipeCell(8, 0, 1, 0);   // then right to the edge: made before the first slide began
    playThrough();
    EXPECT_EQ(blockAt(14, 0), BlueBlock);
    EXPECT_EQ(game.level.now.turnCount, 2);

    for (int column = 0; column < 6; ++column)
        tapCell(column, 10);
    pollControls(game.controls, *game.buttonLayout);
    std::vector<int> kept;
    while (const std::optional<PointerGesture> gesture = takePointerGesture())
        kept.push_back(gesture->at.x / 16);
    EXPECT_EQ(kept, (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(PointerPlayTest, OnlyTheLayoutWhereThePointerPlaysHearsIt)
{
    for (const ButtonLayout* layout : {&Gp2xLayout, &DinguxLayout, &MiyooLayout}) {
        game.buttonLayout = layout;
        tapCell(11, 4);
        swipeCell(5, 2, -1, 0);
        playThrough();
        EXPECT_FALSE(pointerGestureWaiting()) << layout->name;
        EXPECT_EQ(game.level.now.cursor, (Cursor{0, 0})) << layout->name;
        EXPECT_EQ(blockAt(5, 2), RedBlock) << layout->name;
    }
}

TEST_F(PointerPlayTest, ATapOnAMenuLineChoosesItAndSwipesStepThePointerAndThePack)
{
    tapAt(200, 162 + 18 * TitleReboot + 5);
    EXPECT_EQ(runTitleMenu(), TitleReboot);

    tapAt(100, 85 + 18 * MenuRestartLevel + 9);
    EXPECT_EQ(runGameMenu().line, MenuRestartLevel);

    // Down twice to the pack line, the next pack shown, then a tap on that line.
    swipeCell(5, 5, 0, 1);
    swipeCell(5, 5, 0, 1);
    swipeCell(5, 5, 1, 0);
    tapAt(60, 85 + 18 * MenuPackLine);
    const GameMenuChoice choice = runGameMenu();
    EXPECT_EQ(choice.line, MenuPackLine);
    EXPECT_EQ(choice.shownPack, 1);
}

TEST_F(PointerPlayTest, ATapClosesTheControlsCardAndDoesNothingMore)
{
    tapCell(11, 4);
    showControlsCard();
    EXPECT_FALSE(pointerGestureWaiting());
    playThrough();
    EXPECT_EQ(game.level.now.cursor, (Cursor{0, 0}));
}

namespace {

int fullScreenRequests = 0;
void countFullScreenRequest() { ++fullScreenRequests; }

void pushKeyWith(SDLKey key, SDLMod mod, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

}  // namespace

TEST_F(PointerPlayTest, F11AndAltReturnSwitchTheScreenInPcAndReturnStillPushesElsewhere)
{
    fullScreenRequests = 0;
    onFullScreenRequest(countFullScreenRequest);
    struct Case {
        const ButtonLayout* layout;
        SDLKey key;
        SDLMod mod;
        int requests;
        bool pushFollowHeld;
    };
    const std::vector<Case> cases = {
        {&PcLayout, SDLK_F11, KMOD_NONE, 1, false},
        {&PcLayout, SDLK_RETURN, KMOD_LALT, 1, false},
        {&PcLayout, SDLK_RETURN, KMOD_NONE, 0, true},
        {&Gp2xLayout, SDLK_F11, KMOD_NONE, 0, false},
        {&Gp2xLayout, SDLK_RETURN, KMOD_LALT, 0, true},
    };
    for (const Case& c : cases) {
        fullScreenRequests = 0;
        game.controls.fill(0);
        pushKeyWith(c.key, c.mod, true);
        pollControls(game.controls, *c.layout);
        EXPECT_EQ(fullScreenRequests, c.requests) << c.layout->name << " key " << c.key << " mod " << c.mod;
        EXPECT_EQ(isHeld(game.controls, CtlPushFollow), c.pushFollowHeld) << c.layout->name << " key " << c.key;
        pushKeyWith(c.key, c.mod, false);
        pollControls(game.controls, *c.layout);
    }
    onFullScreenRequest(nullptr);
}
