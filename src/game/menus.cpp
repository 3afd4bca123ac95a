// The title menu and the in-game menu: a pointer over four lines, paced by the shared tick.
// Each shows what changed and rests until its next paced sample or the player's next input.
#include "game/menus.h"

#include "game/game_state.h"
#include "game/screens.h"
#include "gfx/board_screen.h"
#include "gfx/images.h"
#include "gfx/layout.h"
#include "input/controls.h"
#include "input/rest.h"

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

// A menu pass that left nothing to draw rests until the next paced sample while a control is
// held (it may move the pointer then), else until the player's next input.
static void restUntilMenuSample()
{
    if (anyHeld(game.controls))
        restUntil(nextPacedSampleTick(game.lastInputTick, MenuPaceMs));
    else
        restUntilInput();
}

int runTitleMenu()
{
    drawTitleScreen(game.display, game.images);
    int selected = 0;
    int pointerLine = 0;
    drawTitlePointer(game.display, game.images, pointerLine);
    game.packIndex = 0;
    int namedPack = -1;  // the pack whose name the field shows: none before the first pass

    bool chosen = false;
    while (!chosen) {
        pollControls(game.controls, *game.buttonLayout);
        bool changed = takeRedrawRequest();
        if (selected != pointerLine) {
            eraseTitlePointer(game.display, game.images, pointerLine);
            drawTitlePointer(game.display, game.images, selected);
            pointerLine = selected;
            changed = true;
        }
        chosen = takeMenuSample(selected, game.packIndex);
        if (game.packIndex != namedPack) {
            drawTitlePackName(game.display, game.images, packNameAt(game.packIndex));
            namedPack = game.packIndex;
            changed = true;
        }
        if (changed)
            flipDisplay(game.display);
        if (!chosen && selected == pointerLine)
            restUntilMenuSample();
    }
    return selected;
}

GameMenuChoice runGameMenu()
{
    int selected = MenuSaveRecords;
    int pointerLine = -1;
    int shownPack = game.packIndex;
    int namedPack = -1;
    drawBoardScreen();
    drawGameMenuPanel(game.display, game.images);

    bool chosen = false;
    while (!chosen) {
        pollControls(game.controls, *game.buttonLayout);
        bool changed = takeRedrawRequest();
        if (selected != pointerLine) {
            if (pointerLine != -1)
                eraseGameMenuPointer(game.display, game.images, pointerLine);
            drawGameMenuPointer(game.display, game.images, selected);
            pointerLine = selected;
            changed = true;
        }
        chosen = takeMenuSample(selected, shownPack);
        if (shownPack != namedPack) {
            drawGameMenuPackName(game.display, game.images, packNameAt(shownPack));
            namedPack = shownPack;
            changed = true;
        }
        if (changed)
            flipDisplay(game.display);
        if (!chosen && selected == pointerLine)
            restUntilMenuSample();
    }
    return GameMenuChoice{selected, shownPack};
}
