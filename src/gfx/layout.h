// Where every piece of artwork and text goes: rectangles in the images and points on the screen.
#pragma once

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 240;
constexpr int ScreenDepth = 16;
constexpr int TileSize = 16;

// The images' sizes.
constexpr int TileCodeCount = 16;
constexpr int TileStripWidth = TileSize * TileCodeCount;
constexpr int BoardBackgroundWidth = 242;
constexpr int SidePanelWidth = ScreenWidth - BoardBackgroundWidth;  // 78
constexpr int SidePanelHeight = 241;
constexpr int MessagesWidth = 237;
constexpr int MessagesHeight = 86;
constexpr int GameMenuWidth = 158;
constexpr int GameMenuHeight = 92;

// Play screen.
constexpr int SidePanelX = BoardBackgroundWidth;
constexpr int LevelReadoutX = 288;
constexpr int LevelReadoutY = 99;
constexpr int TurnsReadoutY = 118;
constexpr int RecordReadoutY = 137;

// Pieces of the message sheet, all drawn at the same place over the board.
struct Region {
    int x, y, w, h;
};
constexpr Region CompletedPanel{0, 0, 79, 60};
constexpr Region RecordPanel{79, 0, 79, 60};
constexpr Region NoSkipPanel{158, 0, 79, 60};
constexpr Region TitlePlate{0, 60, 138, 26};
constexpr int PanelScreenX = 80;
constexpr int PanelScreenY = 90;
constexpr int CompletedCountX = 115;
constexpr int CompletedCountY = 115;
constexpr int TitlePlateScreenX = 51;
constexpr int TitlePlateScreenY = 107;
constexpr int TitleTextX = 57;
constexpr int TitleTextY = 112;

// The marks sheet, the ninth image: blocks at home, the par read-out of the side panel (with
// and without the "optimal" mark) and the par tab of the title plate.
constexpr int MarksWidth = 80;
constexpr int MarksHeight = 98;
constexpr Region HomeBlockTiles{0, 0, 64, 16};  // block code b at home: x 16 x (b - 2)
constexpr Region ParStrip{0, 16, 74, 30};
constexpr Region OptimalParStrip{0, 46, 74, 30};
constexpr Region PlateParTab{0, 76, 56, 22};
// The par read-out covers the logo's row of blocks, inside the frame of the panel's last compartment.
constexpr int ParStripScreenX = SidePanelX + 2;
constexpr int ParStripScreenY = 162;
constexpr int ParReadoutY = 166;  // text at LevelReadoutX, in a box like the three above
// The par tab hangs under the right end of the title plate, sharing its bottom line, clear of
// a long title that runs past the plate.
constexpr int PlateParTabScreenX = TitlePlateScreenX + TitlePlate.w - PlateParTab.w;
constexpr int PlateParTabScreenY = TitlePlateScreenY + TitlePlate.h - 1;
constexpr int PlateParTextX = PlateParTabScreenX + 27;
constexpr int PlateParTextY = PlateParTabScreenY + 4;

// Title menu: markers down the left, an 18-pixel pitch, and the pack-name band on the third line.
constexpr int TitleMarkerX = 7;
constexpr int TitleMarkerY = 162;
constexpr int MenuLinePitch = 18;
constexpr Region TitlePackField{140, 202, 75, 16};

// In-game menu panel over the board.
constexpr int GameMenuScreenX = 41;
constexpr int GameMenuScreenY = 74;
constexpr int GameMenuMarkerX = 12;  // in the panel image
constexpr int GameMenuMarkerY = 11;
constexpr Region GameMenuPackField{50, 48, 75, 16};  // in the panel image
constexpr int GameMenuPackScreenX = GameMenuScreenX + GameMenuPackField.x;  // 91
constexpr int GameMenuPackScreenY = GameMenuScreenY + GameMenuPackField.y;  // 122

// Each menu has four lines.
constexpr int MenuLineCount = 4;

