// The title menu and the in-game menu.
#pragma once

// Shows the title screen and returns the line chosen with Push: 0 "start",
// 1 "last complete", 2 "level pack :", 3 "reboot". packIndex is left on the pack shown.
int runTitleMenu();

// The in-game menu over the board: "Save Records", "Restart level", the pack line and "Reboot".
// Runs until a line is chosen, carries it out and returns.
void runGameMenu();

// Moves a menu's selected line one step down (wrapping from the last line to the first) or up.
int nextMenuLine(int line);
int previousMenuLine(int line);
