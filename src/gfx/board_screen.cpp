// Composing the screens of the game from the artwork and the values they show.
#include "gfx/board_screen.h"

#include <cstdio>

#include "core/rule.h"
#include "gfx/images.h"

static std::string formatNumber(long value)
{
    // The longest 64-bit value takes 20 characters with its sign and one more for the closing
    // zero, so 32 bytes hold any long uncut.
    char text[32];
    std::snprintf(text, sizeof text, "%li", value);
    return text;
}

// A level number too long for its box shows its last five digits, which keep
// changing from level to level where the first five would not.
std::string levelReadout(int levelIndex)
{
    // The index counts from 0 and the player from 1. The sum is made in long, so where long is
    // wider than int the highest index does not overflow.
    std::string text = formatNumber(static_cast<long>(levelIndex) + 1);
    // Index 123455 becomes "123456", one character too many: the first is erased and "23456" is
    // left.
    if (text.size() > ReadoutWidth)
        text.erase(0, text.size() - ReadoutWidth);
    return text;
}

std::string turnsReadout(int turns) { return formatNumber(turns); }

// A dash stands where a 0 would read as a level solved in no turns.
std::string recordReadout(int record) { return record == 0 ? " - " : formatNumber(record); }

// drawParReadout and drawPlateParTab return on 0 before they ask for this text, so that no strip
// or tab is painted without a number.
std::string parReadout(int par) { return par == 0 ? "" : formatNumber(par); }

// Draws at most one tile a cell: a block replaces its ground instead of lying over it, and an
// empty cell draws nothing. The background must therefore be on the display already, as it shows
// through there.
static void drawCells(SDL_Surface* display, const ImageSet& images, const Layer& ground, const Layer& blocks)
{
    for (int column = 0; column < BoardSize; ++column) {
        for (int row = 0; row < BoardSize; ++row) {
            const int cell = cellIndex(column, row);
            const uint8_t block = blocks[cell];
            // A value in the block layer that is no block code leaves the ground to be shown.
            const uint8_t shown = isBlockCode(block) ? block : ground[cell];
            // The test needs both layers, since shown has kept only one of them. Tiles of blocks
            // at home lie side by side in the order of the block codes: RedBlock + 2 is read two
            // tiles right of HomeBlockTiles.x.
            if (isBlockHome(ground[cell], block)) {
                blitRegion(images.imgMarks, HomeBlockTiles.x + TileSize * (block - RedBlock), HomeBlockTiles.y, display,
                           TileSize * column, TileSize * row, TileSize, TileSize);
                continue;
            }
            // Ground codes of 16 and up have no tile: their rectangle lies right of the strip and draws nothing.
            if (shown != Empty)
                blitRegion(images.imgTiles, TileSize * shown, 0, display, TileSize * column, TileSize * row, TileSize,
                           TileSize);
        }
    }
}

// The par read-out over the logo's row of blocks, marked "optimal" when the record has reached it.
// An unknown par leaves the panel as it is.
static void drawParReadout(SDL_Surface* display, const ImageSet& images, uint16_t par, uint16_t record)
{
    if (par == 0)
        return;
    // With a par of 12, a record of 12 takes the optimal strip; 13, or 0 for no record, takes the
    // plain one.
    const Region& strip = isOptimalRecord(record, par) ? OptimalParStrip : ParStrip;
    blitRegion(images.imgMarks, strip.x, strip.y, display, ParStripScreenX, ParStripScreenY, strip.w, strip.h);
    drawHudText(display, images, LevelReadoutX, ParReadoutY, parReadout(par).c_str());
}

// Paints from back to front, so the order of the calls decides what stays visible. The screen
// holds its ground and position by reference: both must outlive the call.
void composePlayScreen(SDL_Surface* display, const ImageSet& images, const PlayScreen& screen)
{
    const std::string level = levelReadout(screen.levelIndex);
    const std::string turns = turnsReadout(screen.position.turnCount);
    const std::string record = recordReadout(screen.record);

    blitWhole(images.imgBoardBackground, display, 0, 0);
    drawCells(display, images, screen.ground, screen.position.blockLayer);
    blitWhole(images.imgSidePanel, display, SidePanelX, 0);
    // The par strip lies over the side panel's artwork, so it has to follow the panel, which would
    // otherwise wipe it out.
    drawParReadout(display, images, screen.par, screen.record);
    const Cursor cursor = screen.position.cursor;
    // The cursor comes after the cells, or the tile of its own cell would cover it.
    blitWhole(images.imgCursor, display, TileSize * cursor.column, TileSize * cursor.row);
    drawHudText(display, images, LevelReadoutX, LevelReadoutY, level.c_str());
    drawHudText(display, images, LevelReadoutX, TurnsReadoutY, turns.c_str());
    drawHudText(display, images, LevelReadoutX, RecordReadoutY, record.c_str());
}

void drawTitlePlate(SDL_Surface* display, const ImageSet& images, const std::string& title)
{
    blitRegion(images.imgMessages, TitlePlate.x, TitlePlate.y, display, TitlePlateScreenX, TitlePlateScreenY,
               TitlePlate.w, TitlePlate.h);
    // An empty title renders to nothing: the plate then shows empty, for as long as any other.
    drawHudText(display, images, TitleTextX, TitleTextY, title.c_str());
}

void drawPlateParTab(SDL_Surface* display, const ImageSet& images, uint16_t par)
{
    if (par == 0)
        return;
    blitRegion(images.imgMarks, PlateParTab.x, PlateParTab.y, display, PlateParTabScreenX, PlateParTabScreenY,
               PlateParTab.w, PlateParTab.h);
    drawHudText(display, images, PlateParTextX, PlateParTextY, parReadout(par).c_str());
}

// The region says where the panel lies in the message sheet. Panels of different sizes share one
// top left corner on the screen, so a smaller one does not cover a larger one drawn before it.
void drawMessagePanel(SDL_Surface* display, const ImageSet& images, const Region& panel)
{
    blitRegion(images.imgMessages, panel.x, panel.y, display, PanelScreenX, PanelScreenY, panel.w, panel.h);
}

// Writes the digits alone, without a ground of their own: the completed panel must be drawn first,
// and again before another count.
void drawCompletedCount(SDL_Surface* display, const ImageSet& images, uint16_t turns)
{
    drawHudText(display, images, CompletedCountX, CompletedCountY, std::to_string(turns).c_str());
}

static int titleLineY(int line) { return TitleMarkerY + MenuLinePitch * line; }

void drawTitleScreen(SDL_Surface* display, const ImageSet& images) { blitWhole(images.imgTitle, display, 0, 0); }

void drawTitlePointer(SDL_Surface* display, const ImageSet& images, int line)
{
    blitWhole(images.imgPointer, display, TitleMarkerX, titleLineY(line));
}

void eraseTitlePointer(SDL_Surface* display, const ImageSet& images, int line)
{
    // The title picture is drawn from the corner of the display, so one pair of coordinates serves
    // as source and target. One tile is put back, so the pointer's picture must be no larger than
    // that.
    blitRegion(images.imgTitle, TitleMarkerX, titleLineY(line), display, TitleMarkerX, titleLineY(line), TileSize,
               TileSize);
}

void drawTitlePackName(SDL_Surface* display, const ImageSet& images, const char* name)
{
    // The field is restored from the picture first; otherwise a short name would leave the end of
    // a longer one standing.
    blitRegion(images.imgTitle, TitlePackField.x, TitlePackField.y, display, TitlePackField.x, TitlePackField.y,
               TitlePackField.w, TitlePackField.h);
    drawHudText(display, images, TitlePackField.x, TitlePackField.y, name);
}

void drawGameMenuPanel(SDL_Surface* display, const ImageSet& images)
{
    SDL_Surface* panel = images.imgGameMenu;
    blitRegion(panel, 0, 0, display, GameMenuScreenX, GameMenuScreenY, panel->w, panel->h);
}

// Counted from the top of the panel's picture, not of the screen: drawing adds GameMenuScreenY,
// while reading from the picture takes it as it is.
static int gameMenuMarkerY(int line) { return GameMenuMarkerY + MenuLinePitch * line; }

void drawGameMenuPointer(SDL_Surface* display, const ImageSet& images, int line)
{
    blitRegion(images.imgPointer, 0, 0, display, GameMenuScreenX + GameMenuMarkerX,
               GameMenuScreenY + gameMenuMarkerY(line), TileSize, TileSize);
}

void eraseGameMenuPointer(SDL_Surface* display, const ImageSet& images, int line)
{
    // The source is a place in the panel's picture and the target the same place on the screen,
    // hence the panel's corner is added to the target alone.
    blitRegion(images.imgGameMenu, GameMenuMarkerX, gameMenuMarkerY(line), display, GameMenuScreenX + GameMenuMarkerX,
               GameMenuScreenY + gameMenuMarkerY(line), TileSize, TileSize);
}

void drawGameMenuPackName(SDL_Surface* display, const ImageSet& images, const char* name)
{
    blitRegion(images.imgGameMenu, GameMenuPackField.x, GameMenuPackField.y, display, GameMenuPackScreenX,
               GameMenuPackScreenY, GameMenuPackField.w, GameMenuPackField.h);
    drawHudText(display, images, GameMenuPackScreenX, GameMenuPackScreenY, name);
}

std::optional<Cursor> boardCellAt(int x, int y)
{
    const int boardSide = TileSize * BoardSize;
    // Negative points must go before the division, which rounds towards zero: x = -1 would
    // otherwise land in column 0. The far edge is excluded, as x = boardSide would give column
    // BoardSize, one past the last.
    if (x < 0 || y < 0 || x >= boardSide || y >= boardSide)
        return std::nullopt;
    return Cursor{x / TileSize, y / TileSize};
}

// The line of a menu whose first line's band begins at firstLineY.
static std::optional<int> menuLineAt(int y, int firstLineY)
{
    if (y < firstLineY || y >= firstLineY + MenuLinePitch * MenuLineCount)
        return std::nullopt;
    // If the first band began at 100 and the pitch were 20, y = 139 would give 39 / 20 = 1, the
    // second line.
    return (y - firstLineY) / MenuLinePitch;
}

std::optional<int> titleMenuLineAt(int x, int y)
{
    if (x < 0 || x >= ScreenWidth)
        return std::nullopt;
    return menuLineAt(y, titleLineY(0));
}

std::optional<int> gameMenuLineAt(int x, int y)
{
    if (x < GameMenuScreenX || x >= GameMenuScreenX + GameMenuWidth)
        return std::nullopt;
    // The marker's height is relative to the panel, so the panel's top is added to compare it with
    // a point of the screen.
    return menuLineAt(y, GameMenuScreenY + gameMenuMarkerY(0));
}
