// The title menu and the in-game menu. Both run until a line is chosen and return the
// choice; what a choice does is carried out by their callers.
#pragma once

// Title menu results.
enum TitleChoice : int {
    TitleStart = 0,
    TitleLastComplete = 1,
    TitlePackLine = 2,
    TitleReboot = 3,
};

// Shows the title screen and returns the line chosen with Push: "start", "last complete",
// "level pack :" or "reboot". packIndex is left on the pack shown.
TitleChoice runTitleMenu();

// The lines of the in-game menu.
enum GameMenuLine : int {
    MenuClosed = -1,  // no line: closed with the menu control, where it toggles the menu
    MenuSaveRecords = 0,
    MenuRestartLevel = 1,
    MenuPackLine = 2,
    MenuReboot = 3,
};

// What the player chose in the in-game menu: the line, and the pack its pack line showed then.
struct GameMenuChoice {
    int line = MenuSaveRecords;
    int shownPack = 0;
};

// The in-game menu over the board: "Save Records", "Restart level", the pack line and "Reboot".
// Runs until a line is chosen and returns the choice without carrying it out. Where the layout's
// menu control toggles the menu, pressing it again closes the menu: MenuClosed, nothing to do.
GameMenuChoice runGameMenu();

// Moves a menu's selected line one step down (wrapping from the last line to the first) or up.
int nextMenuLine(int line);
int previousMenuLine(int line);
