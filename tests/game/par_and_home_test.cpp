// What the play screen adds to the document's picture: blocks at home marked, the par beside
// the record with its "optimal" mark, and the par on a starting level's title plate.
#include <string>

#include "game/board_screen_pictures.h"
#include "game/game_fixture.h"
#include "game/screens.h"
#include "gfx/board_screen.h"
#include "gfx/layout.h"

namespace {

using ParAndHomeTest = PatternedArtTest;

// Draws the board or the title plate from a prepared game state and compares the display, pixel by
// pixel, with a picture rebuilt from the source images. The helpers return the number of wrong
// pixels, so 0 means an exact match. They rebuild the expected picture in layers, with each later
// layer replacing the one below: background, then strip or tab, then black text taken from
// TextMask. State must be set before drawing, and the display is filled with green in places so
// that pixels left undrawn show up.
bool inside(int x, int y, int left, int top, int w, int h)
{
    // The right and bottom edges are outside: with left 10 and w 5, x from 10 to 14 is inside.
    // Neighbouring regions therefore share no pixel.
    return x >= left && y >= top && x < left + w && y < top + h;
}

// The column and row are board cells, while sx and sy are the pixel position of the tile's top
// left corner in the image. Each differing pixel adds one, up to TileSize * TileSize.
int mismatchesInCell(int column, int row, SDL_Surface* image, int sx, int sy)
{
    int wrong = 0;
    for (int v = 0; v < TileSize; ++v)
        for (int u = 0; u < TileSize; ++u)
            wrong += rawPixel(game.display, TileSize * column + u, TileSize * row + v) != rawPixel(image, sx + u, sy + v);
    return wrong;
}

TEST_F(ParAndHomeTest, ABlockOnTheBallOfItsColourShowsItsHomeTileAndNoOtherBlockDoes)
{
    struct HomeCase {
        uint8_t ground, block;
        bool home;
        const char* why;
    };
    const HomeCase cases[] = {
        {RedTarget, RedBlock, true, "red block on the red ball"},
        {BlueTarget, BlueBlock, true, "blue block on the blue ball"},
        {GreenTarget, GreenBlock, true, "green block on the green ball"},
        {YellowTarget, YellowBlock, true, "yellow block on the yellow ball"},
        {RedTarget, YellowBlock, false, "yellow block on the red ball"},
        {GreenTarget, BlueBlock, false, "blue block on the green ball"},
        {MixedBall, GreenBlock, false, "green block on the mixed ball"},
        {Empty, RedBlock, false, "red block on floor"},
        {ArrowUp, BlueBlock, false, "blue block on an arrow"},
        {255, YellowBlock, false, "yellow block on ground 255"},
    };
    int column = 0;
    for (const HomeCase& c : cases) {
        // The cases lie side by side in row 2, one column each, so a single drawing covers them
        // all. The second loop must count the columns in the same order.
        game.level.ground[cellIndex(column, 2)] = c.ground;
        game.level.now.blockLayer[cellIndex(column, 2)] = c.block;
        ++column;
    }
    // Keeps the cursor away from row 2, where its picture could change the cells being compared.
    game.level.now.cursor = Cursor{7, 9};
    drawBoardScreen();

    column = 0;
    for (const HomeCase& c : cases) {
        if (c.home) {
            // The home tiles follow the order of the block values: the red one comes first, at
            // offset 0, and each next value lies one TileSize further right.
            const int homeX = HomeBlockTiles.x + TileSize * (c.block - RedBlock);
            EXPECT_EQ(mismatchesInCell(column, 2, game.images.imgMarks, homeX, HomeBlockTiles.y), 0) << c.why;
        } else {
            // The tile sheet is indexed by the cell value. A full match also means that nothing of
            // the ground shows through the block.
            EXPECT_EQ(mismatchesInCell(column, 2, game.images.imgTiles, TileSize * c.block, 0), 0) << c.why;
        }
        ++column;
    }
}

TEST_F(ParAndHomeTest, ABlockPushedOffItsBallLosesTheMarkAndItsBallShowsAgain)
{
    game.level.ground[cellIndex(4, 4)] = RedTarget;
    game.level.now.blockLayer[cellIndex(4, 4)] = RedBlock;
    drawBoardScreen();
    ASSERT_EQ(mismatchesInCell(4, 4, game.images.imgMarks, HomeBlockTiles.x, HomeBlockTiles.y), 0);

    // The layer is edited directly, so only the redraw can remove the mark. The cell left behind
    // must show the plain red ball and the new one the plain red block.
    game.level.now.blockLayer[cellIndex(4, 4)] = Empty;
    game.level.now.blockLayer[cellIndex(9, 4)] = RedBlock;
    drawBoardScreen();

    EXPECT_EQ(mismatchesInCell(4, 4, game.images.imgTiles, TileSize * RedTarget, 0), 0);
    EXPECT_EQ(mismatchesInCell(9, 4, game.images.imgTiles, TileSize * RedBlock, 0), 0);
}

// The side panel: which strip of the marks sheet covers the logo's blocks, if any, and the par's text.
enum class Strip { None, Par, Optimal };

// A par or record of 0 means that there is none. parText is what the read-out should show, and it
// is empty without a par.
struct ParCase {
    uint16_t par, record;
    Strip strip;
    const char* parText;
    const char* why;
};

const ParCase parCases[] = {
    {0, 0, Strip::None, "", "no par, no record"},
    {0, 12, Strip::None, "", "a record but no par: nothing at all, no 0"},
    {12, 0, Strip::Par, "12", "a par but no record yet"},
    {12, 15, Strip::Par, "12", "a record above the par"},
    {12, 12, Strip::Optimal, "12", "a record equal to the par is optimal"},
    {12, 11, Strip::Par, "12", "a record below the par (a stale records file) is not marked"},
    {1, 1, Strip::Optimal, "1", "a one-turn level solved in one"},
    {999, 999, Strip::Optimal, "999", "the widest par"},
};

// Every pixel of the side panel must be the panel, or the strip where one is drawn, with the
// read-outs' glyphs in black over them.
int panelPixelsOtherThanExpected(Strip strip, const std::string& parText, uint16_t record)
{
    // For Strip::None this picks the par strip too, but the loop below then never uses it.
    const Region& piece = strip == Strip::Optimal ? OptimalParStrip : ParStrip;
    const TextMask level(LevelReadoutX, LevelReadoutY, levelReadout(game.levelIndex));
    const TextMask turns(LevelReadoutX, TurnsReadoutY, turnsReadout(game.level.now.turnCount));
    const TextMask recordText(LevelReadoutX, RecordReadoutY, recordReadout(record));
    const TextMask par(LevelReadoutX, ParReadoutY, parText);
    const Uint16 black = displayColour(0, 0, 0);
    int wrong = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = SidePanelX; x < ScreenWidth; ++x) {
            Uint16 expected = rawPixel(game.images.imgSidePanel, x - SidePanelX, y);
            if (strip != Strip::None && inside(x, y, ParStripScreenX, ParStripScreenY, piece.w, piece.h))
                expected = rawPixel(game.images.imgMarks, piece.x + x - ParStripScreenX, piece.y + y - ParStripScreenY);
            // The text comes last because it lies over both the panel and the strip. An empty par
            // text covers no pixel.
            if (level.covers(x, y) || turns.covers(x, y) || recordText.covers(x, y) || par.covers(x, y))
                expected = black;
            wrong += rawPixel(game.display, x, y) != expected;
        }
    }
    return wrong;
}

TEST_F(ParAndHomeTest, TheParShowsUnderTheRecordMarkedOptimalOnlyWhenTheRecordEqualsIt)
{
    for (const ParCase& c : parCases) {
        SCOPED_TRACE(c.why);
        // Every case starts from a fresh state, so no record, par or title is carried over from
        // the case before.
        resetGameState();
        game.levelCount = 3;
        game.levelIndex = 1;
        game.level.now.turnCount = 7;
        game.recordTable.assign(3, 0);
        game.recordTable[1] = c.record;
        game.parTable.assign(3, 40);  // the levels either side have pars of their own
        game.parTable[1] = c.par;
        // Pixels that the drawing misses stay green, so they do not pass as leftovers of the
        // previous case, whose panel looks almost the same.
        fillDisplay(displayColour(0, 255, 0));

        drawBoardScreen();

        EXPECT_EQ(parReadout(c.par), c.parText);
        EXPECT_EQ(panelPixelsOtherThanExpected(c.strip, c.parText, c.record), 0);
        // Checks the mask itself. If it had no glyph pixels for a known par, the comparison above
        // would pass without any text being asked for.
        EXPECT_EQ(TextMask(LevelReadoutX, ParReadoutY, c.parText).glyphPixels() > 0, c.par != 0);
    }
}

TEST_F(ParAndHomeTest, ALevelOutsideTheParTableShowsNoPar)
{
    // A pack opened without a par file has no table; a table shorter than the pack ends early.
    for (size_t tableSize : {size_t{0}, size_t{2}}) {
        SCOPED_TRACE("a par table of " + std::to_string(tableSize) + " entries");
        resetGameState();
        game.levelCount = 3;
        // With two entries the valid indexes are 0 and 1, so level 2 lies just past the end. The
        // records and pars are all 9, so a par taken from a neighbouring entry would show as an
        // optimal 9.
        game.levelIndex = 2;
        game.recordTable.assign(3, 9);
        game.parTable.assign(tableSize, 9);
        EXPECT_EQ(parOf(game.levelIndex), 0);
        EXPECT_EQ(parOf(-1), 0);
        drawBoardScreen();
        EXPECT_EQ(panelPixelsOtherThanExpected(Strip::None, "", 9), 0);
    }
}

// The title plate, its par tab under it when the par is known, and the title and par in black.
int pixelsOtherThanPlate(const ScreenPixels& shown, const ScreenPixels& boardScreen, const std::string& title,
                         uint16_t par)
{
    const TextMask titleText(TitleTextX, TitleTextY, title);
    const TextMask parText(PlateParTextX, PlateParTextY, parReadout(par));
    const Uint16 black = displayColour(0, 0, 0);
    int wrong = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            // Outside the plate and the tab, the board drawn beforehand must show unchanged.
            Uint16 expected = boardScreen[y * ScreenWidth + x];
            if (inside(x, y, TitlePlateScreenX, TitlePlateScreenY, TitlePlate.w, TitlePlate.h))
                expected = rawPixel(game.images.imgMessages, TitlePlate.x + x - TitlePlateScreenX,
                                    TitlePlate.y + y - TitlePlateScreenY);
            // With a par of 0 there is no tab, and the par read-out is empty, so its mask adds no
            // black pixels either.
            if (par != 0 && inside(x, y, PlateParTabScreenX, PlateParTabScreenY, PlateParTab.w, PlateParTab.h))
                expected = rawPixel(game.images.imgMarks, PlateParTab.x + x - PlateParTabScreenX,
                                    PlateParTab.y + y - PlateParTabScreenY);
            // The title is checked over the whole screen and not just inside the plate, so letters
            // that run past its edge are expected there too.
            if (titleText.covers(x, y) || parText.covers(x, y))
                expected = black;
            wrong += shown[y * ScreenWidth + x] != expected;
        }
    }
    return wrong;
}

TEST_F(ParAndHomeTest, TheTitlePlateCarriesTheParOnATabUnderItAndNothingWithoutOne)
{
    struct PlateCase {
        std::string title;
        uint16_t par;
    };
    const PlateCase cases[] = {
        {"Warm Up", 4},
        {"Sixteen letters!", 999},  // a title past the plate's edge stays clear of the tab
        {"No Par Known", 0},
    };
    for (const PlateCase& c : cases) {
        SCOPED_TRACE("\"" + c.title + "\", par " + std::to_string(c.par));
        resetGameState();
        game.levelCount = 1;
        game.parTable.assign(1, c.par);
        game.level.title = c.title;
        game.level.ground[cellIndex(10, 8)] = Stone;  // under the tab
        drawBoardScreen();
        // Taken before the plate is shown, as the background that must surround it.
        const ScreenPixels boardScreen = screenPixels();
        // Wiping the display means that showTitlePlate has to draw the board again itself. If it
        // only added the plate, the rest would stay green and be counted as wrong.
        fillDisplay(displayColour(0, 255, 0));

        showTitlePlate();

        EXPECT_EQ(pixelsOtherThanPlate(screenPixels(), boardScreen, c.title, c.par), 0);
        EXPECT_EQ(TextMask(PlateParTextX, PlateParTextY, parReadout(c.par)).glyphPixels() > 0, c.par != 0);
    }
}

}  // namespace
