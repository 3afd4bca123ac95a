// Button layouts: which keyboard key and which joystick button drive each control slot.
#pragma once

#include <cstdint>

// One key symbol or joystick button number and the slot it drives. The label names the
// key or button for the help text ("Escape (Select)" where a console sends Escape for Select).
struct Binding {
    int32_t code;
    int slot;
    const char* label;
};

// A layout is a key table and a button table, chosen once at start-up. Keys and buttons
// missing from its tables drive nothing.
struct ButtonLayout {
    const char* name;
    const char* summary;  // one line for the help text
    const Binding* keys;
    int keyCount;
    const Binding* buttons;
    int buttonCount;
    const char* ignored;  // keys or buttons worth naming that drive nothing, for the help text
};

// gp2x, the default: the PC keyboard and the GP2X's joystick buttons.
extern const ButtonLayout Gp2xLayout;
// dingux: the OpenDingux family, whose buttons arrive as keyboard keys.
extern const ButtonLayout DinguxLayout;
// miyoo: MiyooCFW, whose buttons arrive as other keys than OpenDingux's.
extern const ButtonLayout MiyooLayout;

// Every layout, the default first.
extern const ButtonLayout* const ButtonLayouts[];
extern const int ButtonLayoutCount;

// The layout of that name, or nullptr when there is none.
const ButtonLayout* findButtonLayout(const char* name);

// The control a slot stands for, in words, for the help text ("push, cursor follows").
const char* slotDescription(int slot);
