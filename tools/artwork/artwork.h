// The eight images of the game, each drawn in true colour, and the pieces they share.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

// The four block colours in cell-code order: red, blue, green, yellow.
extern const Rgb BlockColours[4];
constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};
// The key colour of the cursor: its pixels of this colour are transparent in the game.
constexpr Rgb CursorKey{4, 4, 4};

enum class Pointing { Right, Down, Left, Up };

// Pieces drawn at (x, y) of any canvas; a tile is 16 x 16.
void drawBlockTile(Canvas& c, int x, int y, Rgb colour);
void drawStoneTile(Canvas& c, int x, int y, uint32_t seed);
void drawSwirlTile(Canvas& c, int x, int y, const std::vector<Rgb>& colours, double twist);
void drawFixedBlockTile(Canvas& c, int x, int y);
// A glossy ball over whatever lies under it; when mixed, in four quarters: red top-left,
// yellow top-right, green bottom-left, blue bottom-right.
void drawBall(Canvas& c, double cx, double cy, double radius, Rgb colour, bool mixed = false);
void drawBallTile(Canvas& c, int x, int y, Rgb colour, bool mixed = false);
void drawArrowTile(Canvas& c, int x, int y, Pointing way);
// A 9 x 9 arrow for the side panel's legend.
void drawSmallArrow(Canvas& c, int x, int y, Pointing way);
// The small triangles either side of a pack-name field.
void drawMark(Canvas& c, int x, int y, int w, int h, Pointing way, Rgb fill, Rgb edge);
// A sunken light field for text the game writes (pack names, read-outs, counts).
void drawTextField(Canvas& c, int x, int y, int w, int h, Rgb face);
// A bevelled panel of light textured face, with a dark line around it.
void drawLightPanel(Canvas& c, int x, int y, int w, int h, uint32_t seed);

Canvas makeTiles();
Canvas makeBoardBackground();
Canvas makePointer();
Canvas makeCursor();
Canvas makeSidePanel();
Canvas makeMessages();
Canvas makeGameMenu();
Canvas makeTitle();

struct Artwork {
    const char* fileStem;  // the file is fileStem + ".bmp"
    Canvas (*make)();
};
extern const Artwork AllArtwork[8];
