// The title menu and the in-game menu: a pointer over four lines, paced by the shared tick.
#include "game/menus.h"

#include "game/game_state.h"
#include "game/screens.h"
#include "gfx/board_screen.h"
#include "gfx/enlarge.h"
#include "gfx/layout.h"
#include "input/controls.h"

int nextMenuLine(int line) { return (line + 1) % MenuLineCount; }
int previousMenuLine(int line) { return (line + MenuLineCount - 1) % MenuLineCount; }

static const char* packNameAt(int index)
{
    if (index < 0 || index >= static_cast<int>(game.packList.size()))
        return "";
    return game.packList[static_cast<size_t>(index)].c_str();
}

// One paced sample of a menu: moves the selected line or the shown pack, or
// reports that Push chose the selected line. The pack line is line 2 in both menus.
static bool takeMenuSample(int& selected, int& shownPack)
{
    if (!pacedSampleDue(game.lastInputTick, MenuPaceMs))
        return false;
    const ControlState& controls = game.controls;
    bool chosen = false;
    const int lastPack = static_cast<int>(game.packList.size()) - 1;
    if (isHeld(controls, CtlDown))
        selected = nextMenuLine(selected);
    else if (isHeld(controls, CtlUp))
        selected = previousMenuLine(selected);
    else if (isHeld(controls, CtlPush))
        chosen = true;
    else if (isHeld(controls, CtlRight) && selected == MenuPackLine && shownPack < lastPack)
        ++shownPack;
    else if (isHeld(controls, CtlLeft) && selected == MenuPackLine && shownPack > 0)
        --shownPack;
    takePacedSample(game.lastInputTick);
    return chosen;
}

TitleChoice runTitleMenu()
{
    drawTitleScreen(game.display, game.images);
    int selected = 0;
    int pointerLine = 0;
    drawTitlePointer(game.display, game.images, pointerLine);
    game.packIndex = 0;

    bool chosen = false;
    while (!chosen) {
        pollControls(game.controls, *game.buttonLayout);
        if (selected != pointerLine) {
            eraseTitlePointer(game.display, game.images, pointerLine);
            drawTitlePointer(game.display, game.images, selected);
            pointerLine = selected;
        }
        chosen = takeMenuSample(selected, game.packIndex);
        drawTitlePackName(game.display, game.images, packNameAt(game.packIndex));
        flipDisplay(game.display);
    }
    return static_cast<TitleChoice>(selected);
}

GameMenuChoice runGameMenu()
{
    int selected = MenuSaveRecords;
    int pointerLine = -1;
    int shownPack = game.packIndex;
    drawBoardScreen();
    drawGameMenuPanel(game.display, game.images);

    bool chosen = false;
    while (!chosen) {
        pollControls(game.controls, *game.buttonLayout);
        if (selected != pointerLine) {
            if (pointerLine != -1)
                eraseGameMenuPointer(game.display, game.images, pointerLine);
            drawGameMenuPointer(game.display, game.images, selected);
            pointerLine = selected;
        }
        chosen = takeMenuSample(selected, shownPack);
        drawGameMenuPackName(game.display, game.images, packNameAt(shownPack));
        flipDisplay(game.display);
    }
    return GameMenuChoice{selected, shownPack};
}
