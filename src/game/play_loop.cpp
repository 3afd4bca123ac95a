// The play loop: it reads the controls, acts by a fixed priority, carries out what the
// in-game menu chose, and composes the play screen anew on every pass.
#include "game/play_loop.h"

#include "game/controls_card.h"
#include "game/game_state.h"
#include "game/handover.h"
#include "game/menus.h"
#include "game/push.h"
#include "game/screens.h"
#include "game/session.h"
#include "gfx/images.h"
#include "gfx/layout.h"
#include "input/clock.h"
#include "input/controls.h"
#include "input/repeat.h"

static bool held(int slot) { return isHeld(game.controls, slot); }

// The push direction: the first held of left, right, up, down; -1 when none is held.
static int heldPushDirection()
{
    if (held(CtlLeft)) return DirLeft;
    if (held(CtlRight)) return DirRight;
    if (held(CtlUp)) return DirUp;
    if (held(CtlDown)) return DirDown;
    return -1;
}

static void push(int32_t mode)
{
    const int dir = heldPushDirection();
    if (dir >= 0)
        slideBlock(static_cast<Direction>(dir), mode);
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
    int column = game.cursor.column;
    if (held(CtlLeft)) --column;
    if (held(CtlRight)) ++column;
    game.cursor.column = wrapCursor(column);
    int row = game.cursor.row;
    if (held(CtlUp)) --row;
    if (held(CtlDown)) ++row;
    game.cursor.row = wrapCursor(row);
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
            openPack(0);
        }
        break;
    default: exitToSystemMenu();
    }
}

void playLoopPass()
{
    pollControls(game.controls, *game.buttonLayout);
    game.playRepeat.see(game.controls, currentTicks());
    if (held(CtlPush)) {
        push(0);
    } else if (held(CtlPushFollow)) {
        push(FollowMode);
    } else if (held(CtlPrevLevel) && held(CtlNextLevel)) {
        exitToSystemMenu();
    } else if (held(CtlRestart)) {
        restartLevel();
    } else if (held(CtlUndo)) {
        undoPaced();
    } else if (controlsCardWanted()) {
        showControlsCard();
    } else if (menuWanted()) {
        carryOutMenuChoice(runGameMenu());
    } else if (held(CtlPrevLevel) && levelInPlay() && game.levelIndex > 0) {
        --game.levelIndex;
        startLevel(game.levelIndex);
    } else if (held(CtlNextLevel) && levelInPlay() && game.levelIndex < game.levelCount - 1) {
        if (recordOf(game.levelIndex) != 0) {
            ++game.levelIndex;
            startLevel(game.levelIndex);
        } else {
            refuseSkip();
        }
    } else {
        moveCursorPaced();
    }
    drawBoardScreen();
    flipDisplay(game.display);
}

void runPlayLoop()
{
    for (;;)
        playLoopPass();
}
