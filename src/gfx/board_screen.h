// The screens of the game drawn from values: the play screen with its side panel, read-outs
// and blocks at home, the message panels and the title plate over it, and the frames of both menus.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/board.h"
#include "core/rule.h"
#include "gfx/image_set.h"
#include "gfx/layout.h"

// The width in characters of each read-out box of the side panel.
constexpr size_t ReadoutWidth = 5;

// The text of a read-out, never longer than its box.
std::string levelReadout(int levelIndex);
std::string turnsReadout(int turns);
std::string recordReadout(int record);
// The par's text; a par of 0 is unknown, and shows nothing at all.
std::string parReadout(int par);
// A record that equals the level's par is optimal: no count can beat it.
constexpr bool isOptimalRecord(uint16_t record, uint16_t par) { return par != 0 && record == par; }

// What the play screen shows besides the artwork: a position of a level on its ground (the
// blocks, the cursor and the turn count), the level's number and its record.
struct PlayScreen {
    const Layer& ground;
    const LevelPosition& position;
    int32_t levelIndex;
    uint16_t record;  // 0: none
    uint16_t par;     // 0: unknown
};

// Paints the whole play screen onto the display without showing it.
void composePlayScreen(SDL_Surface* display, const ImageSet& images, const PlayScreen& screen);

// The level's title on its plate over the board.
void drawTitlePlate(SDL_Surface* display, const ImageSet& images, const std::string& title);
// The level's par on its tab under the title plate; nothing for an unknown par (0).
void drawPlateParTab(SDL_Surface* display, const ImageSet& images, uint16_t par);
// One of the message panels of the message sheet, at its place over the board.
void drawMessagePanel(SDL_Surface* display, const ImageSet& images, const Region& panel);
// The turn count in the box of the completed panel.
void drawCompletedCount(SDL_Surface* display, const ImageSet& images, uint16_t turns);

// The title screen: the whole picture, the pointer on a line or its marker back, and the pack name.
void drawTitleScreen(SDL_Surface* display, const ImageSet& images);
void drawTitlePointer(SDL_Surface* display, const ImageSet& images, int line);
void eraseTitlePointer(SDL_Surface* display, const ImageSet& images, int line);
void drawTitlePackName(SDL_Surface* display, const ImageSet& images, const char* name);

// The in-game menu panel over the board, its pointer and its pack name.
void drawGameMenuPanel(SDL_Surface* display, const ImageSet& images);
void drawGameMenuPointer(SDL_Surface* display, const ImageSet& images, int line);
void eraseGameMenuPointer(SDL_Surface* display, const ImageSet& images, int line);
void drawGameMenuPackName(SDL_Surface* display, const ImageSet& images, const char* name);

// What lies under a point (x, y) of the picture, for a pointer: the board's cell, and the line of
// the title menu or of the in-game menu, each a band of MenuLinePitch from its marker down (the
// title's across the picture, the in-game menu's across its panel). None elsewhere.
std::optional<Cursor> boardCellAt(int x, int y);
std::optional<int> titleMenuLineAt(int x, int y);
std::optional<int> gameMenuLineAt(int x, int y);
