// Pads where the platform differs: the pc layout's pad buttons, which Linux's driver numbers in
// one order and the browser's Gamepad API, in its standard mapping, in another (its d-pad among
// the buttons), and when a pad is opened. Each build links one of pad_native.cpp and pad_web.cpp.
#pragma once

#include "input/button_layouts.h"

// The face buttons and the shoulders, which Linux's driver and the standard mapping number
// alike: the entries that both tables start from.
#define PAD_FACE_AND_SHOULDER_BUTTONS       \
    {0, CtlPush, "0 (A)"},                  \
    {1, CtlPushFollow, "1 (B)"},            \
    {2, CtlUndo, "2 (X)"},                  \
    {3, CtlMenu, "3 (Y)"},                  \
    {4, CtlPrevLevel, "4 (LB)"},            \
    {5, CtlNextLevel, "5 (RB)"}

extern const Binding PcPadButtons[];
extern const int PcPadButtonCount;

// Opens the first pad where it came after the game started: a browser shows a page a pad only
// once a button of it is pressed there. The desktop's library opens its pad at the start only.
void openNewPad();
