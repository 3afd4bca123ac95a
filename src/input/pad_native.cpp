// An Xbox-style pad as Linux's driver numbers it for the library: A, B, X, Y, LB, RB, Back,
// Start, then Guide and the stick clicks (8 to 10), which drive nothing. Its d-pad is hat 0.
#include "input/pad.h"

#include <iterator>

const Binding PcPadButtons[] = {
    PAD_FACE_AND_SHOULDER_BUTTONS,
    {6, CtlRestart, "6 (Back)"},
    {7, CtlStart, "7 (Start)"},
};
const int PcPadButtonCount = static_cast<int>(std::size(PcPadButtons));

void openNewPad() {}
