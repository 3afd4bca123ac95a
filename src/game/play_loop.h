// The play loop: one action per pass by a fixed priority, then a fresh play screen when it changed.
#pragma once

#include "game/menus.h"

// Runs the game while a level is on the board; never returns.
[[noreturn]] void runPlayLoop();

// One pass of the loop: poll, act, then compose and flip when anything changed, else rest.
void playLoopPass();

// Carries out a line chosen in the in-game menu: saves the records, restarts the level,
// opens the pack shown on the pack line when it is another, or hands over to the console menu.
void carryOutMenuChoice(const GameMenuChoice& choice);
