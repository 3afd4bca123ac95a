// The play loop: it reads the controls, acts by a fixed priority, carries out what the
// in-game menu chose, and composes the play screen anew on every pass.
#include "game/play_loop.h"

#include <optional>

#include "game/game_state.h"
#include "game/handover.h"
#include "game/menus.h"
#include "game/push.h"
#include "game/screens.h"
#include "game/session.h"
#include "gfx/enlarge.h"
#include "input/controls.h"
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

static void moveCursorPaced()
{
    if (!pacedSampleDue(game.lastInputTick, PlayLoopPaceMs))
        return;
    takePacedSample(game.lastInputTick);
    Cursor cursor = game.level.now.cursor;
    if (held(CtlLeft)) --cursor.column;
    if (held(CtlRight)) ++cursor.column;
    if (held(CtlUp)) --cursor.row;
    if (held(CtlDown)) ++cursor.row;
    moveCursor(Cursor{wrapCursor(cursor.column), wrapCursor(cursor.row)});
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
            openPack(PackStart::ChosenLevel);
        }
        break;
    default: exitToSystemMenu();
    }
}

void playLoopPass()
{
    pollControls(game.controls, *game.buttonLayout);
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
    }
    drawBoardScreen();
    flipDisplay(game.display);
}

void runPlayLoop()
{
    for (;;)
        playLoopPass();
}
