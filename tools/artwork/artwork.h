// The nine images of the game, each drawn in true colour, and the pieces they share.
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
constexpr Rgb Ink{28, 30, 58};          // dark lettering on light panels
constexpr Rgb PaleInk{248, 246, 236};   // light lettering on dark panels
constexpr Rgb FieldFace{252, 250, 240}; // the light fields the game writes into
constexpr Rgb Slate{58, 68, 98};        // the side panel
constexpr Rgb PanelShadow{20, 22, 40};  // the outline of light lettering on the side panel
constexpr Rgb Gold{240, 180, 20};

// The Bitstream Vera faces of the lettering.
inline const std::string Bold = "VeraBd.ttf";
inline const std::string BoldItalic = "VeraBI.ttf";
inline const std::string Regular = "Vera.ttf";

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
// Outlined lettering centred on centreX, its top at y.
void drawCentred(Canvas& c, int centreX, int y, const std::string& text, const std::string& font, int size,
                 Rgb colour, Rgb outline);
// A read-out line of the side panel: its label, and the light box the game writes into from one
// pixel inside, at boxTop; left is where the panel's left edge lies on the canvas.
void drawReadoutLine(Canvas& c, int left, int boxTop, const std::string& label);
// A four-pointed star of light.
void drawSparkle(Canvas& c, double cx, double cy, double size, Rgb colour);

Canvas makeTiles();
Canvas makeBoardBackground();
Canvas makePointer();
Canvas makeCursor();
Canvas makeSidePanel();
Canvas makeMessages();
Canvas makeGameMenu();
Canvas makeTitle();
Canvas makeMarks();
// The side panel without the logo's row of blocks, which the par read-out covers.
Canvas makeSidePanelWithoutLogoBlocks();

struct Artwork {
    const char* fileStem;  // the file is fileStem + ".bmp"
    Canvas (*make)();
};
extern const Artwork AllArtwork[9];
