// The two menus: a pointer over four lines, paced input, and a pack name to leaf through.
#include "game/menus.h"

#include <string>

#include "game/session.h"
#include "game/game_state.h"
#include "game/startup.h"
#include "gfx/board_screen.h"
#include "gfx/images.h"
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
    if (!pacedSampleDue(MenuPaceMs))
        return false;
    bool chosen = false;
    const int lastPack = static_cast<int>(game.packList.size()) - 1;
    if (isHeld(CtlDown))
        selected = nextMenuLine(selected);
    else if (isHeld(CtlUp))
        selected = previousMenuLine(selected);
    else if (isHeld(CtlPush))
        chosen = true;
    else if (isHeld(CtlRight) && selected == 2 && shownPack < lastPack)
        ++shownPack;
    else if (isHeld(CtlLeft) && selected == 2 && shownPack > 0)
        --shownPack;
    takePacedSample();
    return chosen;
}

static void drawTitleMarker(int line)
{
    const int y = TitleMarkerY + MenuLinePitch * line;
    blitRegion(game.images.imgTitle, TitleMarkerX, y, game.display, TitleMarkerX, y, TileSize, TileSize);
}

int runTitleMenu()
{
    blitWhole(game.images.imgTitle, game.display, 0, 0);
    int selected = 0;
    int pointerLine = 0;
    blitWhole(game.images.imgPointer, game.display, TitleMarkerX, TitleMarkerY);
    game.packIndex = 0;

    bool chosen = false;
    while (!chosen) {
        pollControls();
        if (selected != pointerLine) {
            drawTitleMarker(pointerLine);
            blitWhole(game.images.imgPointer, game.display, TitleMarkerX, TitleMarkerY + MenuLinePitch * selected);
            pointerLine = selected;
        }
        chosen = takeMenuSample(selected, game.packIndex);
        blitRegion(game.images.imgTitle, TitlePackField.x, TitlePackField.y, game.display, TitlePackField.x,
                   TitlePackField.y, TitlePackField.w, TitlePackField.h);
        drawHudText(TitlePackField.x, TitlePackField.y, packNameAt(game.packIndex));
        flipDisplay();
    }
    return selected;
}

enum GameMenuLine : int {
    MenuSaveRecords = 0,
    MenuRestartLevel = 1,
    MenuPackLine = 2,
    MenuReboot = 3,
};

static void drawGameMenuMarker(int line, SDL_Surface* source, int sourceX, int sourceY)
{
    blitRegion(source, sourceX, sourceY, game.display, GameMenuScreenX + GameMenuMarkerX,
               GameMenuScreenY + GameMenuMarkerY + MenuLinePitch * line, TileSize, TileSize);
}

static void chooseGameMenuLine(int line, int shownPack)
{
    switch (line) {
    case MenuSaveRecords: saveRecords(); break;
    case MenuRestartLevel: startLevel(game.levelIndex); break;
    case MenuPackLine:
        if (shownPack != game.packIndex) {
            game.packIndex = shownPack;
            game.levelIndex = 0;
            openPack(0);
        }
        break;
    default: exitToSystemMenu();
    }
}

void runGameMenu()
{
    int selected = MenuSaveRecords;
    int pointerLine = -1;
    int shownPack = game.packIndex;
    SDL_Surface* panel = game.images.imgGameMenu;
    drawBoardScreen();
    blitRegion(panel, 0, 0, game.display, GameMenuScreenX, GameMenuScreenY, panel->w, panel->h);

    bool chosen = false;
    while (!chosen) {
        pollControls();
        if (selected != pointerLine) {
            if (pointerLine != -1)
                drawGameMenuMarker(pointerLine, panel, GameMenuMarkerX, GameMenuMarkerY + MenuLinePitch * pointerLine);
            drawGameMenuMarker(selected, game.images.imgPointer, 0, 0);
            pointerLine = selected;
        }
        chosen = takeMenuSample(selected, shownPack);
        blitRegion(panel, GameMenuPackField.x, GameMenuPackField.y, game.display, GameMenuPackScreenX,
                   GameMenuPackScreenY, GameMenuPackField.w, GameMenuPackField.h);
        drawHudText(GameMenuPackScreenX, GameMenuPackScreenY, packNameAt(shownPack));
        flipDisplay();
    }
    chooseGameMenuLine(selected, shownPack);
}
