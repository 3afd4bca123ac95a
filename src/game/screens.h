// The game's screens drawn from the game state: the play screen, the title plate of a
// starting level and the result panels of a solved one.
#pragma once

#include <cstdint>

#include "core/rule.h"

// Paints the whole play screen of the current level, with this position on this ground,
// onto the display without showing it; and the same shown at once, as a slide shows each cell.
void drawPlayScreen(const Layer& ground, const LevelPosition& position);
void presentPosition(const Layer& ground, const LevelPosition& position);

// The play screen of the level in play as it stands, without showing it.
void drawBoardScreen();

// Composes the play screen with the level's title plate over it and shows it at once.
void showTitlePlate();

// Composes the play screen with the result of a solved level over it, without showing it:
// the "New RECORD!" panel, or the completed panel with the count in its box.
void drawCompletionScreen(bool newRecord, uint16_t turns);

// Composes the play screen with "Can't skip this level!" over it and shows it at once.
void showNoSkipPanel();
