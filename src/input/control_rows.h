// A layout's controls as rows of words: what --help prints and the controls card shows.
#pragma once

#include <string>
#include <vector>

#include "input/button_layouts.h"

struct ControlRow {
    std::string description;  // what the control does ("push, cursor follows")
    std::string keys;         // the keys that drive it, joined by ", "; empty: none
    std::string joystick;     // the joystick buttons, hats and axes that drive it; empty: none
};

// One row per control, in slot order. Start shows the controls card only in a layout that
// has one; elsewhere it does nothing.
std::vector<ControlRow> controlRows(const ButtonLayout& layout);
