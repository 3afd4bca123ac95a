// The game's screens drawn from the game state: the play screen, the title plate of a
// starting level and the result panels of a solved one.
#pragma once

#include <cstdint>

// Paints the whole play screen of the current level onto the display without showing it.
void drawBoardScreen();
// Paints the play screen and shows it at once.
void presentBoard();

// Composes the play screen with the level's title plate over it and shows it at once.
void showTitlePlate();

// Composes the play screen with the result of a solved level over it, without showing it:
// the "New RECORD!" panel, or the completed panel with the count in its box.
void drawCompletionScreen(bool newRecord, uint16_t turns);

// Composes the play screen with "Can't skip this level!" over it and shows it at once.
void showNoSkipPanel();
