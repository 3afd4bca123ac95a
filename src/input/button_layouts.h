// Button layouts: which keyboard key and which joystick button drive each control slot.
#pragma once

#include <cstdint>

#include "input/control_slot.h"

// One key symbol or joystick button number and the slot it drives. The label names the
// key or button for the help text ("Escape (Select)" where a console sends Escape for Select).
struct Binding {
    int32_t code;
    int slot;
    const char* label;
};

// One direction of a joystick's hat (a d-pad the driver reports as a hat: the library's
// SDL_HAT_UP, SDL_HAT_RIGHT, SDL_HAT_DOWN or SDL_HAT_LEFT bit) and the slot it drives.
struct HatBinding {
    uint8_t hat;
    uint8_t direction;
    int slot;
    const char* label;
};

// One side of a stick axis (negative -1, positive +1) and the slot it drives past half deflection.
struct AxisBinding {
    uint8_t axis;
    int side;
    int slot;
    const char* label;
};

// A layout is a key table and a button table, chosen once at start-up, and the hats and axes
// it reads. Keys, buttons, hats and axes missing from its tables drive nothing. The last fields
// are the conveniences a layout of ours adds to the console's game; gp2x, the console's own
// table, leaves them all off.
struct ButtonLayout {
    const char* name;
    const char* summary;  // one line for the help text
    const Binding* keys;
    int keyCount;
    const Binding* buttons;
    int buttonCount;
    const char* ignored;  // keys or buttons worth naming that drive nothing, for the help text
    const HatBinding* hats = nullptr;
    int hatCount = 0;
    const AxisBinding* axes = nullptr;
    int axisCount = 0;
    // A held direction or undo acts once at once, and repeats only when held longer than this;
    // 0: the console's pacing, a repeat at every paced sample from the first.
    uint32_t repeatDelayMs = 0;
    // The menu control opens the in-game menu when pressed (not while held), and pressed
    // again it closes the menu with nothing changed.
    bool menuKeyToggles = false;
    // A quit request of the window system (its close button) leaves the game as "Reboot" does.
    bool quitRequestLeaves = false;
    // The name of the key or button that drives CtlStart, which then shows the card of the
    // layout's controls ("F1", "Start"); nullptr: no card, and Start does nothing.
    const char* controlsCardKey = nullptr;
    // The pointer plays: the left mouse button, or a finger where touches arrive as the mouse,
    // taps a cell to put the cursor there and swipes a block to push it, and taps menu lines.
    bool pointerPlays = false;
    // F11 and Alt+Return switch between the window and the whole screen.
    bool fullScreenKeys = false;
};

// gp2x, the default: the PC keyboard and the GP2X's joystick buttons.
extern const ButtonLayout Gp2xLayout;
// dingux: the OpenDingux family, whose buttons arrive as keyboard keys.
extern const ButtonLayout DinguxLayout;
// miyoo: MiyooCFW, whose buttons arrive as other keys than OpenDingux's.
extern const ButtonLayout MiyooLayout;
// pc: the desktop's keyboard with more keys, and an Xbox-style gamepad.
extern const ButtonLayout PcLayout;

// Every layout, the default first.
extern const ButtonLayout* const ButtonLayouts[];
extern const int ButtonLayoutCount;

// The layout of that name, or nullptr when there is none.
const ButtonLayout* findButtonLayout(const char* name);
