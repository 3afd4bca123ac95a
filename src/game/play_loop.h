// The play loop: one action per pass by a fixed priority, then a fresh play screen.
#pragma once

// Runs the game while a level is on the board; never returns.
[[noreturn]] void runPlayLoop();

// One pass of the loop: poll, act, compose and flip.
void playLoopPass();
