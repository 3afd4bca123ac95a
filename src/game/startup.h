// Start-up of the game and the hand-over to the console's menu program at exit.
#pragma once

#include <functional>

// The whole program: start-up, the title menu, then play until the player leaves.
// Returns the process's exit status when it returns at all.
int runGame();

// Brings up the library, the display, the artwork, the font and the pack list.
// Prints one line on standard error and returns false when the game cannot run.
bool startUp();

// Runs work with the hang-up signal ignored, then gives SIGHUP back the disposition it had.
// The library's framebuffer driver, set up by a session leader without a terminal (as a
// console's launcher starts its programs), opens a free virtual console, which becomes the
// session's controlling terminal, and lets go of it at once; the kernel then hangs up the
// terminal's foreground process group, which is the game itself.
void ignoringHangUp(const std::function<void()>& work);

// The start mode that opening a pack gets for a title result.
int startModeForTitleChoice(int choice);
