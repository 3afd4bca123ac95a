// The play loop: it reads the controls, acts by a fixed priority, carries out what the
// in-game menu chose, composes the play screen anew when something changed, and otherwise
// rests until the next pass has something to do.
#include "game/play_loop.h"

#include "game/game_state.h"
#include "game/handover.h"
#include "game/menus.h"
#include "game/push.h"
#include "game/screens.h"
#include "game/session.h"
#include "gfx/images.h"
#include "gfx/layout.h"
#include "input/controls.h"
#include "input/rest.h"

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

static void moveCursorPaced()
{
    if (!pacedSampleDue(game.lastInputTick, PlayLoopPaceMs))
        return;
    takePacedSample(game.lastInputTick);
    int column = game.cursor.column;
    if (held(CtlLeft)) --column;
    if (held(CtlRight)) ++column;
    game.cursor.column = wrapCursor(column);
    int row = game.cursor.row;
    if (held(CtlUp)) --row;
    if (held(CtlDown)) ++row;
    game.cursor.row = wrapCursor(row);
}

// Held, undo steps back once per paced sample, as the cursor moves; the pass's own redraw
// shows the position at once.
static void undoPaced()
{
    if (!pacedSampleDue(game.lastInputTick, PlayLoopPaceMs))
        return;
    takePacedSample(game.lastInputTick);
    undoStep();
}

void carryOutMenuChoice(const GameMenuChoice& choice)
{
    switch (choice.line) {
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

// A pass that changed nothing rests until the next pass has something to do: the next paced
// sample while the cursor's directions or undo are held on a pass that paces them, else the
// player's next input. A push that moved nothing, say, would move nothing again before then.
static void restUntilNextPass(bool pacedPass)
{
    const bool pacedHeld = held(CtlLeft) || held(CtlRight) || held(CtlUp) || held(CtlDown) || held(CtlUndo);
    if (pacedPass && pacedHeld)
        restUntil(nextPacedSampleTick(game.lastInputTick, PlayLoopPaceMs));
    else
        restUntilInput();
}

void playLoopPass()
{
    pollControls(game.controls, *game.buttonLayout);
    const LevelPosition before = positionInPlay();
    const int32_t levelBefore = game.levelIndex;
    const uint32_t flipsBefore = displayFlipCount();
    const bool redrawAsked = takeRedrawRequest();
    bool pacedPass = false;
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
        pacedPass = true;
    } else if (held(CtlMenu)) {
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
        pacedPass = true;
    }
    // Anything the action showed (a slide, a panel, a title plate, the menu) was flipped; the
    // cursor and undo change the position without showing it.
    const bool shownOver = displayFlipCount() != flipsBefore;
    if (redrawAsked || shownOver || game.levelIndex != levelBefore || !(positionInPlay() == before)) {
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
