// The play screen as composed on the display: cells, cursor, side panel and read-outs.
#include <cstdio>
#include <string>
#include <vector>

#include "game/board_screen_pictures.h"
#include "game/game_fixture.h"
#include "game/screens.h"
#include "gfx/board_screen.h"
#include "gfx/images.h"
#include "gfx/layout.h"

namespace {

constexpr int Background = -1;  // a cell that shows the board background

struct CellCase {
    int column, row;
    uint8_t ground, block;
    int shownTile;  // the tile the cell must show, or Background
    const char* why;
};

const CellCase cellCases[] = {
    // Every ground code with a tile, along the top row.
    {0, 0, Stone, 0, Stone, "stone"},
    {1, 0, RedBlock, 0, RedBlock, "a block code left in the ground still has its tile"},
    {2, 0, BlueBlock, 0, BlueBlock, "blue block code in the ground"},
    {3, 0, GreenBlock, 0, GreenBlock, "green block code in the ground"},
    {4, 0, YellowBlock, 0, YellowBlock, "yellow block code in the ground"},
    {5, 0, FixedBlock, 0, FixedBlock, "fixed block"},
    {6, 0, RedTarget, 0, RedTarget, "red ball"},
    {7, 0, BlueTarget, 0, BlueTarget, "blue ball"},
    {8, 0, GreenTarget, 0, GreenTarget, "green ball"},
    {9, 0, YellowTarget, 0, YellowTarget, "yellow ball"},
    {10, 0, MixedBall, 0, MixedBall, "mixed ball"},
    {11, 0, ArrowRight, 0, ArrowRight, "arrow right"},
    {12, 0, ArrowDown, 0, ArrowDown, "arrow down"},
    {13, 0, ArrowLeft, 0, ArrowLeft, "arrow left"},
    {14, 0, ArrowUp, 0, ArrowUp, "arrow up"},
    // The four blocks on floor.
    {0, 1, Empty, RedBlock, RedBlock, "red block on floor"},
    {1, 1, Empty, BlueBlock, BlueBlock, "blue block on floor"},
    {2, 1, Empty, GreenBlock, GreenBlock, "green block on floor"},
    {3, 1, Empty, YellowBlock, YellowBlock, "yellow block on floor"},
    // A block hides whatever ground it stands on.
    {0, 2, RedTarget, BlueBlock, BlueBlock, "blue block on a red ball"},
    {1, 2, GreenTarget, BlueBlock, BlueBlock, "blue block on a green ball"},  // its own ball: par_and_home_test
    {2, 2, MixedBall, YellowBlock, YellowBlock, "yellow block on the mixed ball"},
    {3, 2, ArrowLeft, GreenBlock, GreenBlock, "green block on an arrow"},
    // A block-layer code outside 2 to 5 counts as no block.
    {0, 3, Empty, Stone, Background, "block code 1 on floor"},
    {1, 3, Empty, FixedBlock, Background, "block code 6 on floor"},
    {2, 3, MixedBall, RedTarget, MixedBall, "block code 7 on the mixed ball"},
    {3, 3, ArrowUp, 255, ArrowUp, "block code 255 on an arrow"},
    // Ground bytes of 16 and up have no tile.
    {0, 4, 16, 0, Background, "ground 16"},
    {1, 4, 17, 0, Background, "ground 17"},
    {2, 4, 128, 0, Background, "ground 128"},
    {3, 4, 255, 0, Background, "ground 255"},
    {4, 4, 255, RedBlock, RedBlock, "red block on ground 255"},
    // The far corners of the board.
    {14, 14, ArrowDown, 0, ArrowDown, "bottom-right corner"},
    {0, 14, Empty, YellowBlock, YellowBlock, "bottom-left corner"},
    {14, 13, 40, 0, Background, "ground 40 beside the side panel"},
};

// What a pixel of the board area must be: the tile's pixel or the background's.
Uint16 expectedCellPixel(int tile, int x, int y)
{
    if (tile == Background)
        return rawPixel(game.images.imgBoardBackground, x, y);
    return rawPixel(game.images.imgTiles, TileSize * tile + x % TileSize, y % TileSize);
}

int mismatchesInCell(int column, int row, int tile)
{
    int mismatches = 0;
    for (int y = TileSize * row; y < TileSize * (row + 1); ++y)
        for (int x = TileSize * column; x < TileSize * (column + 1); ++x)
            mismatches += rawPixel(game.display, x, y) != expectedCellPixel(tile, x, y);
    return mismatches;
}

using BoardScreenTest = PatternedArtTest;

TEST_F(BoardScreenTest, EachCellShowsItsBlockElseItsGroundTileElseTheBackground)
{
    std::vector<int> shown(CellCount, Background);
    for (const CellCase& c : cellCases) {
        game.level.ground[cellIndex(c.column, c.row)] = c.ground;
        game.level.now.blockLayer[cellIndex(c.column, c.row)] = c.block;
        shown[cellIndex(c.column, c.row)] = c.shownTile;
    }
    game.level.now.cursor = Cursor{7, 7};  // over floor, away from every case
    fillDisplay(displayColour(0, 255, 0));

    drawBoardScreen();

    for (const CellCase& c : cellCases)
        EXPECT_EQ(mismatchesInCell(c.column, c.row, c.shownTile), 0)
            << "cell (" << c.column << ", " << c.row << "): " << c.why;
    for (int cell = 0; cell < CellCount; ++cell) {
        const int column = cellColumn(cell), row = cellRow(cell);
        if (shown[cell] == Background && !(column == 7 && row == 7)) {
            EXPECT_EQ(mismatchesInCell(column, row, Background), 0)
                << "plain floor at (" << column << ", " << row << ") shows the background";
        }
    }
    // The seam: the background's two rightmost columns, between board and side panel.
    int seamMismatches = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 240; x < SidePanelX; ++x)
            seamMismatches += rawPixel(game.display, x, y) != rawPixel(game.images.imgBoardBackground, x, y);
    EXPECT_EQ(seamMismatches, 0);
}

TEST_F(BoardScreenTest, EveryCompositionRepaintsTheWholeScreen)
{
    game.level.ground[cellIndex(3, 3)] = Stone;
    game.level.now.blockLayer[cellIndex(5, 5)] = RedBlock;
    game.level.now.cursor = Cursor{2, 9};
    fillDisplay(displayColour(0, 255, 0));
    drawBoardScreen();
    const ScreenPixels clean = screenPixels();

    // Leftovers of a panel, a menu and a title that ran past its plate.
    fillDisplay(displayColour(255, 0, 255));
    blitRegion(game.images.imgMessages, 0, 0, game.display, 80, 90, 79, 60);
    drawHudText(game.display, game.images, 57, 112, "A title that runs far past its plate");
    drawBoardScreen();

    EXPECT_TRUE(screenPixels() == clean);
}

// The cursor covers its cell with its brackets alone and nothing outside the cell.
struct CursorCase {
    int column, row;
    uint8_t ground, block;
};

const CursorCase cursorCases[] = {
    {0, 0, Stone, 0},
    {7, 3, RedTarget, GreenBlock},
    {14, 14, MixedBall, 0},  // drawn at (224, 224), clear of the seam and the side panel
    {14, 0, Empty, 0},       // over the background
};

TEST_F(BoardScreenTest, CursorShowsTheCellThroughItsKeyColourAndCoversOnlyItsCell)
{
    SDL_Surface* realCursor = realImages.imgCursor;
    ASSERT_NE(realCursor, nullptr);
    ASSERT_TRUE(realCursor->flags & SDL_SRCCOLORKEY) << "the cursor is loaded with its colour key";
    EXPECT_FALSE(realCursor->flags & (SDL_RLEACCEL | SDL_RLEACCELOK)) << "the key is set without run-length encoding";
    EXPECT_EQ(realCursor->format->colorkey, SDL_MapRGB(realCursor->format, 4, 4, 4));

    // The loaded cursor, and a stand-in whose brackets are sure to be there.
    SDL_Surface* standIn = game.images.imgCursor;
    for (SDL_Surface* cursor : {realCursor, standIn}) {
        game.images.imgCursor = cursor;
        const Uint32 key = cursor->format->colorkey;
        int bracketPixels = 0;
        for (const CursorCase& c : cursorCases) {
            SCOPED_TRACE((cursor == realCursor ? "loaded cursor at (" : "stand-in cursor at (") +
                         std::to_string(c.column) + ", " + std::to_string(c.row) + ")");
            resetGameState();
            game.level.ground[cellIndex(c.column, c.row)] = c.ground;
            game.level.now.blockLayer[cellIndex(c.column, c.row)] = c.block;
            // The same board with the cursor in a far cell: everything outside the two cells must match.
            game.level.now.cursor = Cursor{(c.column + 7) % BoardSize, (c.row + 5) % BoardSize};
            drawBoardScreen();
            const ScreenPixels elsewhere = screenPixels();
            game.level.now.cursor = Cursor{c.column, c.row};
            drawBoardScreen();

            const int shownTile = isBlockCode(c.block) ? c.block : c.ground != Empty ? c.ground : Background;
            int wrong = 0;
            for (int v = 0; v < TileSize; ++v) {
                for (int u = 0; u < TileSize; ++u) {
                    const int x = TileSize * c.column + u, y = TileSize * c.row + v;
                    const Uint16 cursorPixel = rawPixel(cursor, u, v);
                    const bool bracket = cursorPixel != key;
                    bracketPixels += bracket;
                    const Uint16 expected = bracket ? cursorPixel : expectedCellPixel(shownTile, x, y);
                    wrong += rawPixel(game.display, x, y) != expected;
                }
            }
            EXPECT_EQ(wrong, 0) << "pixels of the cursor's cell neither the bracket nor the cell beneath";

            const ScreenPixels here = screenPixels();
            int changedOutside = 0;
            for (int y = 0; y < ScreenHeight; ++y) {
                for (int x = 0; x < ScreenWidth; ++x) {
                    const int column = x / TileSize, row = y / TileSize;
                    const bool cursorCell = x < 240 && column == c.column && row == c.row;
                    const bool farCell = x < 240 && column == (c.column + 7) % BoardSize &&
                                         row == (c.row + 5) % BoardSize;
                    if (!cursorCell && !farCell)
                        changedOutside += here[y * ScreenWidth + x] != elsewhere[y * ScreenWidth + x];
                }
            }
            EXPECT_EQ(changedOutside, 0) << "the cursor changed pixels outside its cell";
        }
        if (cursor == standIn) {
            EXPECT_GT(bracketPixels, 0);
        }
    }
    game.images.imgCursor = standIn;
}

// The read-outs: the right text, black, at its point, and nothing of the panel changed beyond it.
struct ReadoutCase {
    int levelIndex;
    uint16_t turns;
    uint16_t record;
    const char* level;
    const char* turnsText;
    const char* recordText;
};

const ReadoutCase readoutCases[] = {
    {0, 0, 0, "1", "0", " - "},            // first level, fresh start, no record
    {16, 999, 17, "17", "999", "17"},      // the turn cap and a record
    {9, 42, 65535, "10", "42", "65535"},   // the widest record
    {99998, 7, 1, "99999", "7", "1"},      // the widest level number that fits
    {99999, 7, 0, "00000", "7", " - "},    // longer numbers show their last five digits
    {123455, 7, 0, "23456", "7", " - "},
    {2147483646, 7, 0, "83647", "7", " - "},
};

// The rows of each read-out box on screen; the boxes begin at x 287.
struct Box {
    int y;
    const char* name;
};
const Box readoutBoxes[] = {{LevelReadoutY, "level"}, {TurnsReadoutY, "turns"}, {RecordReadoutY, "record"}};
constexpr int ReadoutBoxLeft = SidePanelX + 45;
constexpr int ReadoutBoxHeight = 13;

TEST_F(BoardScreenTest, ReadoutsShowTheirNumbersInBlackInsideTheirBoxesOnly)
{
    for (const ReadoutCase& c : readoutCases) {
        SCOPED_TRACE(std::string("level \"") + c.level + "\", turns \"" + c.turnsText + "\", record \"" +
                     c.recordText + "\"");
        EXPECT_EQ(levelReadout(c.levelIndex), c.level);
        EXPECT_EQ(turnsReadout(c.turns), c.turnsText);
        EXPECT_EQ(recordReadout(c.record), c.recordText);

        resetGameState();
        game.levelIndex = c.levelIndex;
        game.level.now.turnCount = c.turns;
        if (c.levelIndex < 200000) {
            game.levelCount = c.levelIndex + 1;
            game.recordTable.assign(game.levelCount, 0);
            game.recordTable[c.levelIndex] = c.record;
        }
        drawBoardScreen();

        const TextMask level(LevelReadoutX, LevelReadoutY, c.level);
        const TextMask turns(LevelReadoutX, TurnsReadoutY, c.turnsText);
        const TextMask record(LevelReadoutX, RecordReadoutY, c.recordText);
        const Uint16 black = displayColour(0, 0, 0);
        int wrong = 0, outsideBoxes = 0, blackPixels = 0;
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = SidePanelX; x < ScreenWidth; ++x) {
                const Uint16 panel = rawPixel(game.images.imgSidePanel, x - SidePanelX, y);
                const Uint16 shown = rawPixel(game.display, x, y);
                const bool glyph = level.covers(x, y) || turns.covers(x, y) || record.covers(x, y);
                wrong += shown != (glyph ? black : panel);
                blackPixels += shown == black;
                if (shown != panel) {
                    bool inBox = false;
                    for (const Box& box : readoutBoxes)
                        inBox = inBox || (x >= ReadoutBoxLeft && y >= box.y && y < box.y + ReadoutBoxHeight);
                    outsideBoxes += !inBox;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "side-panel pixels other than the panel with the three texts over it";
        EXPECT_EQ(outsideBoxes, 0) << "pixels changed outside the read-out boxes";
        EXPECT_GT(level.glyphPixels(), 0);
        EXPECT_GE(blackPixels, level.glyphPixels() + turns.glyphPixels() + record.glyphPixels());
    }
}

TEST_F(BoardScreenTest, ReadoutNumbersNeverRunPastFiveCharacters)
{
    for (int levelIndex : {0, 9, 99, 9999, 99998, 99999, 100000, 999999, 2147483646})
        EXPECT_LE(levelReadout(levelIndex).size(), ReadoutWidth) << "level index " << levelIndex;
    for (int value : {0, 999, 65535})
        EXPECT_LE(turnsReadout(value).size(), ReadoutWidth);
    for (int value : {0, 1, 65535})
        EXPECT_LE(recordReadout(value).size(), ReadoutWidth);
}

}  // namespace
