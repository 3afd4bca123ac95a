// The button layouts as tables: one per console family, none of them a branch in the event code.
#include "input/button_layouts.h"

#include <SDL.h>

#include <cstring>

#include "input/controls.h"

namespace {

// The desktop's keyboard, which the GP2X build reads as well.
const Binding Gp2xKeys[] = {
    {SDLK_LEFT, CtlLeft, "Left"},
    {SDLK_UP, CtlUp, "Up"},
    {SDLK_DOWN, CtlDown, "Down"},
    {SDLK_RIGHT, CtlRight, "Right"},
    {SDLK_ESCAPE, CtlMenu, "Escape"},
    {SDLK_SPACE, CtlPush, "Space"},
    {SDLK_RETURN, CtlPushFollow, "Return"},
};

// The GP2X's joystick driver numbers its buttons 0 to 18; the diagonals (1, 3, 5, 7),
// A (12) and everything above Y (15) drive nothing. Every layout reads joysticks this way.
const Binding ConsoleButtons[] = {
    {0, CtlUp, "0 (Up)"},
    {2, CtlLeft, "2 (Left)"},
    {4, CtlDown, "4 (Down)"},
    {6, CtlRight, "6 (Right)"},
    {8, CtlStart, "8 (Start)"},
    {9, CtlRestart, "9 (Select)"},
    {10, CtlPrevLevel, "10 (L)"},
    {11, CtlNextLevel, "11 (R)"},
    {13, CtlPushFollow, "13 (B)"},
    {14, CtlPush, "14 (X)"},
    {15, CtlMenu, "15 (Y)"},
};

// The OpenDingux family sends its buttons as these keys; each drives its button's slot.
// A (Left Ctrl) is left out, as on the GP2X.
const Binding DinguxKeys[] = {
    {SDLK_LEFT, CtlLeft, "Left (pad)"},
    {SDLK_UP, CtlUp, "Up (pad)"},
    {SDLK_DOWN, CtlDown, "Down (pad)"},
    {SDLK_RIGHT, CtlRight, "Right (pad)"},
    {SDLK_LSHIFT, CtlMenu, "Left Shift (Y)"},
    {SDLK_SPACE, CtlPush, "Space (X)"},
    {SDLK_LALT, CtlPushFollow, "Left Alt (B)"},
    {SDLK_ESCAPE, CtlRestart, "Escape (Select)"},
    {SDLK_RETURN, CtlStart, "Return (Start)"},
    {SDLK_TAB, CtlPrevLevel, "Tab (L)"},
    {SDLK_BACKSPACE, CtlNextLevel, "Backspace (R)"},
};

// MiyooCFW (Bittboy, PocketGo, Powkiddy V90, Q90, Q20) sends its buttons as keys too, other
// keys than OpenDingux's: X is Left Shift, B Left Ctrl, Y Space, A Left Alt. L2 (Page Up) and
// R2 (Page Down) are left out.
const Binding MiyooKeys[] = {
    {SDLK_LEFT, CtlLeft, "Left (pad)"},
    {SDLK_UP, CtlUp, "Up (pad)"},
    {SDLK_DOWN, CtlDown, "Down (pad)"},
    {SDLK_RIGHT, CtlRight, "Right (pad)"},
    {SDLK_LSHIFT, CtlPush, "Left Shift (X)"},
    {SDLK_LCTRL, CtlPushFollow, "Left Ctrl (B)"},
    {SDLK_SPACE, CtlMenu, "Space (Y)"},
    // A (Left Alt) is left idle: it becomes undo once the game has an undo control.
    {SDLK_ESCAPE, CtlRestart, "Escape (Select)"},
    {SDLK_RETURN, CtlStart, "Return (Start)"},
    {SDLK_TAB, CtlPrevLevel, "Tab (L1)"},
    {SDLK_BACKSPACE, CtlNextLevel, "Backspace (R1)"},
};

template <typename T, int N>
constexpr int countOf(const T (&)[N])
{
    return N;
}

}  // namespace

const ButtonLayout Gp2xLayout = {
    "gp2x",
    "the PC keyboard, and the GP2X's buttons as joystick buttons (the default)",
    Gp2xKeys,
    countOf(Gp2xKeys),
    ConsoleButtons,
    countOf(ConsoleButtons),
    "joystick buttons 1, 3, 5 and 7 (diagonals), 12 (A) and above 15",
};

const ButtonLayout DinguxLayout = {
    "dingux",
    "OpenDingux consoles (GCW Zero, RG350, RG280), whose buttons arrive as keys",
    DinguxKeys,
    countOf(DinguxKeys),
    ConsoleButtons,
    countOf(ConsoleButtons),
    "Left Ctrl (A); joystick buttons as in gp2x",
};

const ButtonLayout MiyooLayout = {
    "miyoo",
    "MiyooCFW consoles (Bittboy, PocketGo, Powkiddy V90, Q90, Q20), whose buttons arrive as keys",
    MiyooKeys,
    countOf(MiyooKeys),
    ConsoleButtons,
    countOf(ConsoleButtons),
    "Left Alt (A), Page Up (L2), Page Down (R2); joystick buttons as in gp2x",
};

const ButtonLayout* const ButtonLayouts[] = {&Gp2xLayout, &DinguxLayout, &MiyooLayout};
const int ButtonLayoutCount = countOf(ButtonLayouts);

const ButtonLayout* findButtonLayout(const char* name)
{
    for (int i = 0; i < ButtonLayoutCount; ++i)
        if (std::strcmp(ButtonLayouts[i]->name, name) == 0)
            return ButtonLayouts[i];
    return nullptr;
}

const char* slotDescription(int slot)
{
    switch (slot) {
    case CtlLeft: return "left";
    case CtlUp: return "up";
    case CtlDown: return "down";
    case CtlRight: return "right";
    case CtlMenu: return "in-game menu";
    case CtlPush: return "push, cursor stays; choose; skip";
    case CtlPushFollow: return "push, cursor follows";
    case CtlRestart: return "restart level";
    case CtlStart: return "nothing (Start)";
    case CtlPrevLevel: return "previous level (with next: leave)";
    case CtlNextLevel: return "next level (solved ones only)";
    default: return "nothing";
    }
}
