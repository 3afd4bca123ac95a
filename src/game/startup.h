// Start-up of the game and the hand-over to the console's menu program at exit.
#pragma once

constexpr const char* ConsoleMenuFolder = "/usr/gp2x";
constexpr const char* ConsoleMenuProgram = "/usr/gp2x/gp2xmenu";

// Title menu results.
enum TitleChoice : int {
    TitleStart = 0,
    TitleLastComplete = 1,
    TitlePackLine = 2,
    TitleReboot = 3,
};

// The whole program: start-up, the title menu, then play until the player leaves.
// Returns the process's exit status when it returns at all.
int runGame();

// Brings up the library, the display, the artwork, the font and the pack list.
// Prints one line on standard error and returns false when the game cannot run.
bool startUp();

// The start mode that opening a pack gets for a title result.
int startModeForTitleChoice(int choice);

// Releases everything and replaces the process with the console's menu program;
// where that program cannot be started the process ends with status 0.
[[noreturn]] void exitToSystemMenu();
