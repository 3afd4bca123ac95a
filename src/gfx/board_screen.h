// The play screen: board, cursor, side panel and its three read-outs.
#pragma once

#include <string>

// The width in characters of each read-out box of the side panel.
constexpr size_t ReadoutWidth = 5;

// The text of a read-out, never longer than its box.
std::string levelReadout(int levelIndex);
std::string turnsReadout(int turns);
std::string recordReadout(int record);

// Paints the whole play screen onto the display surface without showing it.
void drawBoardScreen();
// Paints the play screen and shows it at once.
void presentBoard();
