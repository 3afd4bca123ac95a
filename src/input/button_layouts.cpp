// The button layouts as tables: one per console family, none of them a branch in the event code.
#include "input/button_layouts.h"

#include <SDL.h>

#include <cstring>

#include "input/pad.h"

namespace {

// The desktop's keyboard, which the GP2X build reads as well: the entries of a key table,
// so that the pc layout's table can start from them.
#define GP2X_KEYBOARD                      \
    {SDLK_LEFT, CtlLeft, "Left"},          \
    {SDLK_UP, CtlUp, "Up"},                \
    {SDLK_DOWN, CtlDown, "Down"},          \
    {SDLK_RIGHT, CtlRight, "Right"},       \
    {SDLK_ESCAPE, CtlMenu, "Escape"},      \
    {SDLK_SPACE, CtlPush, "Space"},        \
    {SDLK_RETURN, CtlPushFollow, "Return"}

const Binding Gp2xKeys[] = {GP2X_KEYBOARD};

// The GP2X's joystick driver numbers its buttons 0 to 18; the diagonals (1, 3, 5, 7),
// A (12) and everything above Y (15) drive nothing. gp2x and dingux read joysticks this way.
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

// The OpenDingux family sends its buttons as these keys; each drives its button's slot,
// and A (Left Ctrl), which the GP2X's table leaves out, takes back a step.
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
    {SDLK_LCTRL, CtlUndo, "Left Ctrl (A)"},
};

// The desktop: the GP2X's keys, and keys for what the GP2X's table leaves to its buttons.
const Binding PcKeys[] = {
    GP2X_KEYBOARD,
    {SDLK_r, CtlRestart, "R"},
    {SDLK_PAGEUP, CtlPrevLevel, "Page Up"},
    {SDLK_PAGEDOWN, CtlNextLevel, "Page Down"},
    {SDLK_u, CtlUndo, "U"},
    {SDLK_z, CtlUndo, "Z"},
    {SDLK_BACKSPACE, CtlUndo, "Backspace"},
    {SDLK_F1, CtlStart, "F1"},
    {SDLK_h, CtlStart, "H"},
};

// The pad's d-pad, which the driver reports as hat 0.
const HatBinding PcHats[] = {
    {0, SDL_HAT_LEFT, CtlLeft, "hat 0 left"},
    {0, SDL_HAT_UP, CtlUp, "hat 0 up"},
    {0, SDL_HAT_DOWN, CtlDown, "hat 0 down"},
    {0, SDL_HAT_RIGHT, CtlRight, "hat 0 right"},
};

// The pad's left stick: axis 0 across, axis 1 down.
const AxisBinding PcAxes[] = {
    {0, -1, CtlLeft, "axis 0 left"},
    {1, -1, CtlUp, "axis 1 up"},
    {1, +1, CtlDown, "axis 1 down"},
    {0, +1, CtlRight, "axis 0 right"},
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
    {SDLK_LALT, CtlUndo, "Left Alt (A)"},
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

// Our layouts' conveniences: a tap moves once (a held control repeats after this long).
constexpr uint32_t OurRepeatDelayMs = 250;

const ButtonLayout Gp2xLayout = {
    .name = "gp2x",
    .summary = "the PC keyboard, and the GP2X's buttons as joystick buttons (the default)",
    .keys = Gp2xKeys,
    .keyCount = countOf(Gp2xKeys),
    .buttons = ConsoleButtons,
    .buttonCount = countOf(ConsoleButtons),
    .ignored = "joystick buttons 1, 3, 5 and 7 (diagonals), 12 (A) and above 15",
};

const ButtonLayout DinguxLayout = {
    .name = "dingux",
    .summary = "OpenDingux consoles (GCW Zero, RG350, RG280), whose buttons arrive as keys",
    .keys = DinguxKeys,
    .keyCount = countOf(DinguxKeys),
    .buttons = ConsoleButtons,
    .buttonCount = countOf(ConsoleButtons),
    .ignored = "other keys; joystick buttons as in gp2x",
    .repeatDelayMs = OurRepeatDelayMs,
    .menuKeyToggles = true,
    .quitRequestLeaves = true,
    .controlsCardKey = "Start",
};

const ButtonLayout MiyooLayout = {
    .name = "miyoo",
    .summary = "MiyooCFW consoles (Bittboy, PocketGo, Powkiddy V90, Q90, Q20), whose buttons arrive as keys",
    .keys = MiyooKeys,
    .keyCount = countOf(MiyooKeys),
    .buttons = ConsoleButtons,
    .buttonCount = countOf(ConsoleButtons),
    .ignored = "Page Up (L2), Page Down (R2); joystick buttons as in gp2x",
    .repeatDelayMs = OurRepeatDelayMs,
    .menuKeyToggles = true,
    .quitRequestLeaves = true,
    .controlsCardKey = "Start",
};

const ButtonLayout PcLayout = {
    .name = "pc",
    .summary = "the PC keyboard with undo, restart, level and help keys, and an Xbox-style pad",
    .keys = PcKeys,
    .keyCount = countOf(PcKeys),
    .buttons = PcPadButtons,
    .buttonCount = PcPadButtonCount,
    .ignored = "other keys, the pad's buttons not named here, other hats and axes",
    .hats = PcHats,
    .hatCount = countOf(PcHats),
    .axes = PcAxes,
    .axisCount = countOf(PcAxes),
    .repeatDelayMs = OurRepeatDelayMs,
    .menuKeyToggles = true,
    .quitRequestLeaves = true,
    .controlsCardKey = "F1",
    .pointerPlays = true,
    .fullScreenKeys = true,
};

const ButtonLayout* const ButtonLayouts[] = {&Gp2xLayout, &DinguxLayout, &MiyooLayout, &PcLayout};
const int ButtonLayoutCount = countOf(ButtonLayouts);

const ButtonLayout* findButtonLayout(const char* name)
{
    for (int i = 0; i < ButtonLayoutCount; ++i)
        if (std::strcmp(ButtonLayouts[i]->name, name) == 0)
            return ButtonLayouts[i];
    return nullptr;
}
