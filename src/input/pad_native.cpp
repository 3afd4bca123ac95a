// An Xbox-style pad as Linux's driver numbers it for the library: A, B, X, Y, LB, RB, Back,
// Start, then Guide and the stick clicks (8 to 10), which drive nothing. Its d-pad is hat 0.
#include "input/pad.h"

#include <iterator>

const Binding PcPadButtons[] = {
    {0, CtlPush, "0 (A)"},
    {1, CtlPushFollow, "1 (B)"},
    {2, CtlUndo, "2 (X)"},
    {3, CtlMenu, "3 (Y)"},
    {4, CtlPrevLevel, "4 (LB)"},
    {5, CtlNextLevel, "5 (RB)"},
    {6, CtlRestart, "6 (Back)"},
    {7, CtlStart, "7 (Start)"},
};
const int PcPadButtonCount = static_cast<int>(std::size(PcPadButtons));

void openNewPad() {}
