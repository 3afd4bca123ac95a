// The title menu and the in-game menu: a pointer over four lines, paced by the shared tick.
// Each shows what changed and rests until its next paced sample or the player's next input.
#include "game/menus.h"

#include "game/controls_card.h"
#include "game/game_state.h"
#include "game/screens.h"
#include "gfx/board_screen.h"
#include "gfx/controls_card.h"
#include "gfx/enlarge.h"
#include "gfx/images.h"
#include "gfx/layout.h"
#include "input/clock.h"
#include "input/controls.h"
#include "input/repeat.h"
#include "input/rest.h"

int nextMenuLine(int line) { return (line + 1) % MenuLineCount; }
int previousMenuLine(int line) { return (line + MenuLineCount - 1) % MenuLineCount; }

static const char* packNameAt(int index)
{
    if (index < 0 || index >= static_cast<int>(game.packList.size()))
        return "";
    return game.packList[static_cast<size_t>(index)].c_str();
}

// The pack shown on the pack line, one step to the left or the right within the list.
static int packStepped(int shownPack, Direction way)
{
    const int lastPack = static_cast<int>(game.packList.size()) - 1;
    if (way == DirRight && shownPack < lastPack)
        return shownPack + 1;
    if (way == DirLeft && shownPack > 0)
        return shownPack - 1;
    return shownPack;
}

// The controls that step a menu: the pointer, the pack line and the choice.
static const std::initializer_list<int> MenuStepControls = {CtlDown, CtlUp, CtlPush, CtlRight, CtlLeft};

// One paced step of a menu: moves the selected line or the shown pack, or reports that Push
// chose the selected line. The pack line is line 2 in both menus.
static bool takeMenuSample(const RepeatState& repeat, int& selected, int& shownPack)
{
    if (!repeat.step(MenuStepControls, paceIn(*game.buttonLayout, MenuPaceMs),
                     game.lastInputTick, currentTicks()))
        return false;
    const ControlState& controls = game.controls;
    bool chosen = false;
    if (isHeld(controls, CtlDown))
        selected = nextMenuLine(selected);
    else if (isHeld(controls, CtlUp))
        selected = previousMenuLine(selected);
    else if (isHeld(controls, CtlPush))
        chosen = true;
    else if (isHeld(controls, CtlRight) && selected == MenuPackLine)
        shownPack = packStepped(shownPack, DirRight);
    else if (isHeld(controls, CtlLeft) && selected == MenuPackLine)
        shownPack = packStepped(shownPack, DirLeft);
    return chosen;
}

// The pointer's next gesture in a menu whose lines lie where lineAt says: a tap on a line
// chooses it, a swipe up or down moves the pointer, and on the pack line a swipe left or right
// shows the pack before or after. True when a line was chosen.
static bool takeMenuGesture(std::optional<int> (*lineAt)(int, int), int& selected, int& shownPack)
{
    const std::optional<PointerGesture> gesture = takePointerGesture();
    if (!gesture)
        return false;
    if (!gesture->swipe) {
        const std::optional<int> line = lineAt(gesture->at.x, gesture->at.y);
        if (line)
            selected = *line;
        return line.has_value();
    }
    if (*gesture->swipe == DirDown)
        selected = nextMenuLine(selected);
    else if (*gesture->swipe == DirUp)
        selected = previousMenuLine(selected);
    else if (selected == MenuPackLine)
        shownPack = packStepped(shownPack, *gesture->swipe);
    return false;
}

// A menu pass that left nothing to draw rests until the menu may step again while one of its
// controls is held, else until the player's next input.
static void restUntilMenuStep(const RepeatState& repeat)
{
    const std::optional<uint32_t> due =
        repeat.nextStepTick(MenuStepControls, paceIn(*game.buttonLayout, MenuPaceMs), game.lastInputTick);
    if (due)
        restUntil(*due);
    else
        restUntilInput();
}

// The whole title screen with the pointer on a line, and in a layout with a controls card the
// line that says how to open it.
static void drawTitleMenu(int pointerLine)
{
    drawTitleScreen(game.display, game.images);
    if (hasControlsCard(*game.buttonLayout))
        drawTitleHint(game.display, game.images, controlsCardHint(*game.buttonLayout));
    drawTitlePointer(game.display, game.images, pointerLine);
}

TitleChoice runTitleMenu()
{
    int selected = 0;
    int pointerLine = 0;
    drawTitleMenu(pointerLine);
    game.packIndex = 0;
    int namedPack = -1;  // the pack whose name the field shows: none before the first pass

    RepeatState repeat(game.controls, currentTicks());
    bool chosen = false;
    while (!chosen) {
        pollControls(game.controls, *game.buttonLayout);
        repeat.see(game.controls, currentTicks());
        if (hasControlsCard(*game.buttonLayout) && repeat.pressed(CtlStart)) {
            showControlsCard();
            drawTitleMenu(selected);
            pointerLine = selected;
            namedPack = -1;  // the title drawn anew: its pack name too, and the frame shown
            repeat = RepeatState(game.controls, currentTicks());
        }
        bool changed = takeRedrawRequest();
        if (selected != pointerLine) {
            eraseTitlePointer(game.display, game.images, pointerLine);
            drawTitlePointer(game.display, game.images, selected);
            pointerLine = selected;
            changed = true;
        }
        chosen = takeMenuGesture(titleMenuLineAt, selected, game.packIndex) ||
                 takeMenuSample(repeat, selected, game.packIndex);
        if (game.packIndex != namedPack) {
            drawTitlePackName(game.display, game.images, packNameAt(game.packIndex));
            namedPack = game.packIndex;
            changed = true;
        }
        if (changed)
            flipDisplay(game.display);
        if (!chosen && selected == pointerLine)
            restUntilMenuStep(repeat);
    }
    return static_cast<TitleChoice>(selected);
}

GameMenuChoice runGameMenu()
{
    int selected = MenuSaveRecords;
    int pointerLine = -1;
    int shownPack = game.packIndex;
    int namedPack = -1;
    drawBoardScreen();
    drawGameMenuPanel(game.display, game.images);

    // The menu control that opened the menu is held still: a new press of it closes the menu.
    RepeatState repeat(game.controls, currentTicks());
    bool chosen = false;
    while (!chosen) {
        pollControls(game.controls, *game.buttonLayout);
        repeat.see(game.controls, currentTicks());
        if (game.buttonLayout->menuKeyToggles && repeat.pressed(CtlMenu))
            return GameMenuChoice{MenuClosed, game.packIndex};
        bool changed = takeRedrawRequest();
        if (selected != pointerLine) {
            if (pointerLine != -1)
                eraseGameMenuPointer(game.display, game.images, pointerLine);
            drawGameMenuPointer(game.display, game.images, selected);
            pointerLine = selected;
            changed = true;
        }
        chosen = takeMenuGesture(gameMenuLineAt, selected, shownPack) || takeMenuSample(repeat, selected, shownPack);
        if (shownPack != namedPack) {
            drawGameMenuPackName(game.display, game.images, packNameAt(shownPack));
            namedPack = shownPack;
            changed = true;
        }
        if (changed)
            flipDisplay(game.display);
        if (!chosen && selected == pointerLine)
            restUntilMenuStep(repeat);
    }
    return GameMenuChoice{selected, shownPack};
}
