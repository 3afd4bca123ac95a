// The play loop: it reads the controls, acts by a fixed priority, carries out what the
// in-game menu chose, composes the play screen anew when something changed, and otherwise
// rests until the next pass has something to do.
#include "game/play_loop.h"

#include <optional>

#include "game/controls_card.h"
#include "game/game_state.h"
#include "game/handover.h"
#include "game/menus.h"
#include "game/push.h"
#include "game/screens.h"
#include "game/session.h"
#include "gfx/board_screen.h"
#include "gfx/enlarge.h"
#include "gfx/images.h"
#include "gfx/layout.h"
#include "input/clock.h"
#include "input/controls.h"
#include "input/repeat.h"
#include "input/rest.h"
#include "input/timing.h"

static bool held(int slot) { return isHeld(game.controls, slot); }

// The push direction: the first held of left, right, up, down; none when none is held.
static std::optional<Direction> heldPushDirection()
{
    if (held(CtlLeft)) return DirLeft;
    if (held(CtlRight)) return DirRight;
    if (held(CtlUp)) return DirUp;
    if (held(CtlDown)) return DirDown;
    return std::nullopt;
}

// A push in the held direction; a push that leaves the level solved goes on to its completion.
static void push(PushMode mode)
{
    const std::optional<Direction> dir = heldPushDirection();
    if (dir && slideBlock(*dir, mode) == PushResult::Solved)
        completeLevel();
}

static void refuseSkip()
{
    showNoSkipPanel();
    waitOrSkip(game.controls, *game.buttonLayout, NoSkipPanelMs);
}

static int wrapCursor(int value)
{
    if (value == BoardSize)
        return 0;
    if (value < 0)
        return BoardSize - 1;
    return value;
}

// A paced step of a group of the play loop's controls (the directions, undo).
static bool playStepDue(std::initializer_list<int> group)
{
    return game.playRepeat.step(group, paceIn(*game.buttonLayout, PlayLoopPaceMs), game.lastInputTick,
                                currentTicks());
}

static void moveCursorPaced()
{
    if (!playStepDue({CtlLeft, CtlUp, CtlDown, CtlRight}))
        return;
    Cursor cursor = game.level.now.cursor;
    if (held(CtlLeft)) --cursor.column;
    if (held(CtlRight)) ++cursor.column;
    if (held(CtlUp)) --cursor.row;
    if (held(CtlDown)) ++cursor.row;
    moveCursor(Cursor{wrapCursor(cursor.column), wrapCursor(cursor.row)});
}

// Held, undo steps back as the cursor moves; the pass's own redraw shows the position at once.
static void undoPaced()
{
    if (playStepDue({CtlUndo}))
        undoStep();
}

// Where the menu control toggles the menu, only a new press opens it: the press that closed
// it, still held, must not open it again.
static bool menuWanted()
{
    return held(CtlMenu) && (!game.buttonLayout->menuKeyToggles || game.playRepeat.pressed(CtlMenu));
}

static bool controlsCardWanted()
{
    return hasControlsCard(*game.buttonLayout) && game.playRepeat.pressed(CtlStart);
}

void carryOutMenuChoice(const GameMenuChoice& choice)
{
    switch (choice.line) {
    case MenuClosed: break;
    case MenuSaveRecords: saveRecords(); break;
    case MenuRestartLevel: restartLevel(); break;
    case MenuPackLine:
        // The pack line with the open pack still shown is the way back to the game.
        if (choice.shownPack != game.packIndex) {
            game.packIndex = choice.shownPack;
            game.levelIndex = 0;
            openPack(PackStart::ChosenLevel);
        }
        break;
    default: exitToSystemMenu();
    }
}

// The controls that the play loop paces: the cursor's directions and undo.
static const std::initializer_list<int> PacedPlayControls = {CtlLeft, CtlRight, CtlUp, CtlDown, CtlUndo};

// A pass that changed nothing rests until the next pass has something to do: the next paced
// step while the cursor's directions or undo are held on a pass that paces them, else the
// player's next input. A push that moved nothing, say, would move nothing again before then.
static void restUntilNextPass(bool pacedPass)
{
    const std::optional<uint32_t> due = game.playRepeat.nextStepTick(
        PacedPlayControls, paceIn(*game.buttonLayout, PlayLoopPaceMs), game.lastInputTick);
    if (pacedPass && due)
        restUntil(*due);
    else
        restUntilInput();
}

static void previousLevel()
{
    --game.levelIndex;
    startLevel(game.levelIndex);
}

static void nextLevelOrRefuse()
{
    if (recordOf(game.levelIndex) != 0) {
        ++game.levelIndex;
        startLevel(game.levelIndex);
    } else {
        refuseSkip();
    }
}

// The pointer's next gesture on the board: a tap on a cell puts the cursor there, a swipe from
// a cell pushes its block that way with the cursor following, as a finger drags a block. True
// when there was a gesture, which is the pass's action wherever it landed.
static bool actOnPointer()
{
    const std::optional<PointerGesture> gesture = takePointerGesture();
    if (!gesture)
        return false;
    const std::optional<Cursor> cell = boardCellAt(gesture->at.x, gesture->at.y);
    if (!cell)
        return true;
    moveCursor(*cell);
    if (gesture->swipe && slideBlock(*gesture->swipe, PushMode::CursorFollows) == PushResult::Solved)
        completeLevel();
    return true;
}

// Acts on the held controls by the loop's priority; true when the pass paced the cursor or undo.
static bool actOnControls()
{
    if (held(CtlPush)) {
        push(PushMode::CursorStays);
    } else if (held(CtlPushFollow)) {
        push(PushMode::CursorFollows);
    } else if (held(CtlPrevLevel) && held(CtlNextLevel)) {
        exitToSystemMenu();
    } else if (held(CtlRestart)) {
        restartLevel();
    } else if (held(CtlUndo)) {
        undoPaced();
        return true;
    } else if (controlsCardWanted()) {
        showControlsCard();
    } else if (menuWanted()) {
        carryOutMenuChoice(runGameMenu());
    } else if (held(CtlPrevLevel) && levelInPlay() && game.levelIndex > 0) {
        previousLevel();
    } else if (held(CtlNextLevel) && levelInPlay() && game.levelIndex < game.levelCount - 1) {
        nextLevelOrRefuse();
    } else {
        moveCursorPaced();
        return true;
    }
    return false;
}

void playLoopPass()
{
    pollControls(game.controls, *game.buttonLayout);
    game.playRepeat.see(game.controls, currentTicks());
    const LevelPosition before = game.level.now;
    const int32_t levelBefore = game.levelIndex;
    const uint32_t flipsBefore = displayFlipCount();
    const bool redrawAsked = takeRedrawRequest();
    const bool pacedPass = !actOnPointer() && actOnControls();
    // Anything the action showed (a slide, a panel, a title plate, the menu, the card) was
    // flipped; the cursor and undo change the position without showing it.
    const bool shownOver = displayFlipCount() != flipsBefore;
    if (redrawAsked || shownOver || game.levelIndex != levelBefore || !(game.level.now == before)) {
        drawBoardScreen();
        flipDisplay(game.display);
    } else {
        restUntilNextPass(pacedPass);
    }
}

void runPlayLoop()
{
    // Until now the screen showed the level's title plate (or the title, when the pack did not open).
    drawBoardScreen();
    flipDisplay(game.display);
    for (;;)
        playLoopPass();
}
