// The play loop.
#include "game/play_loop.h"

#include "game/session.h"
#include "game/game_state.h"
#include "game/menus.h"
#include "game/push.h"
#include "game/startup.h"
#include "gfx/board_screen.h"
#include "gfx/images.h"
#include "gfx/layout.h"
#include "input/controls.h"

// The push direction: the first held of left, right, up, down; -1 when none is held.
static int heldPushDirection()
{
    if (isHeld(CtlLeft)) return DirLeft;
    if (isHeld(CtlRight)) return DirRight;
    if (isHeld(CtlUp)) return DirUp;
    if (isHeld(CtlDown)) return DirDown;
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
    drawBoardScreen();
    blitRegion(game.images.imgMessages, NoSkipPanel.x, NoSkipPanel.y, game.display, PanelScreenX, PanelScreenY,
               NoSkipPanel.w, NoSkipPanel.h);
    flipDisplay();
    waitOrSkip(NoSkipPanelMs);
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
    if (!pacedSampleDue(PlayLoopPaceMs))
        return;
    takePacedSample();
    int column = game.cursor.column;
    if (isHeld(CtlLeft)) --column;
    if (isHeld(CtlRight)) ++column;
    game.cursor.column = wrapCursor(column);
    int row = game.cursor.row;
    if (isHeld(CtlUp)) --row;
    if (isHeld(CtlDown)) ++row;
    game.cursor.row = wrapCursor(row);
}

void playLoopPass()
{
    pollControls();
    if (isHeld(CtlPush)) {
        push(0);
    } else if (isHeld(CtlPushFollow)) {
        push(1);
    } else if (isHeld(CtlPrevLevel) && isHeld(CtlNextLevel)) {
        exitToSystemMenu();
    } else if (isHeld(CtlRestart)) {
        startLevel(game.levelIndex);
    } else if (isHeld(CtlMenu)) {
        runGameMenu();
    } else if (isHeld(CtlPrevLevel) && levelInPlay() && game.levelIndex > 0) {
        --game.levelIndex;
        startLevel(game.levelIndex);
    } else if (isHeld(CtlNextLevel) && levelInPlay() && game.levelIndex < game.levelCount - 1) {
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
    flipDisplay();
}

void runPlayLoop()
{
    for (;;)
        playLoopPass();
}
