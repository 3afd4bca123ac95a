// Start-up of the game and the hand-over to the console's menu program at exit.
#pragma once

// The whole program: start-up, the title menu, then play until the player leaves.
// Returns the process's exit status when it returns at all.
int runGame();

// Brings up the library, the display, the artwork, the font and the pack list.
// Prints one line on standard error and returns false when the game cannot run.
bool startUp();

// The start mode that opening a pack gets for a title result.
int startModeForTitleChoice(int choice);
