// Pads where the platform differs: the pc layout's pad buttons, which Linux's driver numbers in
// one order and the browser's Gamepad API, in its standard mapping, in another (its d-pad among
// the buttons), and when a pad is opened. Each build links one of pad_native.cpp and pad_web.cpp.
#pragma once

#include "input/button_layouts.h"

extern const Binding PcPadButtons[];
extern const int PcPadButtonCount;

// Opens the first pad where it came after the game started: a browser shows a page a pad only
// once a button of it is pressed there. The desktop's library opens its pad at the start only.
void openNewPad();
