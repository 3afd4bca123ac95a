// Starting a level of the open pack: the board set-up and the title plate.
#pragma once

#include <cstdint>

// Puts level n of the open pack on the board with the turn count at 0 and shows
// its title plate for up to 3000 ms. Does nothing when no pack is open or n is no level of it.
void startLevel(int32_t n);

// The board part of starting a level, without drawing: false when no level was set up.
bool setUpLevel(int32_t n);

// Composes the play screen with the level's title plate over it and shows it at once.
void showTitlePlate();
