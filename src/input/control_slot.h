// The control slots: one per thing the player can do, fed by any key or button a layout binds.
#pragma once

enum ControlSlot : int {
    CtlLeft = 0,
    CtlUp = 1,
    CtlDown = 2,
    CtlRight = 3,
    CtlMenu = 4,
    CtlPush = 5,
    CtlPushFollow = 6,
    CtlRestart = 7,
    CtlStart = 8,
    CtlPrevLevel = 9,
    CtlNextLevel = 10,
    CtlUndo = 11,
};
