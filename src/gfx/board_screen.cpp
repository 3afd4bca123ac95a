// Composing the play screen from scratch out of the game state.
#include "gfx/board_screen.h"

#include <cstdio>

#include "game/session.h"
#include "game/game_state.h"
#include "gfx/images.h"
#include "gfx/layout.h"

static std::string formatNumber(long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%li", value);
    return text;
}

// A level number too long for its box shows its last five digits, which keep
// changing from level to level where the first five would not.
std::string levelReadout(int levelIndex)
{
    std::string text = formatNumber(static_cast<long>(levelIndex) + 1);
    if (text.size() > ReadoutWidth)
        text.erase(0, text.size() - ReadoutWidth);
    return text;
}

std::string turnsReadout(int turns) { return formatNumber(turns); }

std::string recordReadout(int record) { return record == 0 ? " - " : formatNumber(record); }

static void drawCells()
{
    const ImageSet& images = game.images;
    for (int column = 0; column < BoardSize; ++column) {
        for (int row = 0; row < BoardSize; ++row) {
            const int cell = cellIndex(column, row);
            const uint8_t block = game.board.blockLayer[cell];
            const uint8_t ground = game.board.groundLayer[cell];
            const uint8_t shown = isBlockCode(block) ? block : ground;
            // Ground codes of 16 and up have no tile: their rectangle lies right of the strip and draws nothing.
            if (shown != Empty)
                blitRegion(images.imgTiles, TileSize * shown, 0, game.display, TileSize * column, TileSize * row,
                           TileSize, TileSize);
        }
    }
}

void drawBoardScreen()
{
    const std::string level = levelReadout(game.levelIndex);
    const std::string turns = turnsReadout(game.turnCount);
    const std::string record = recordReadout(recordOf(game.levelIndex));

    const ImageSet& images = game.images;
    blitWhole(images.imgBoardBackground, game.display, 0, 0);
    drawCells();
    blitWhole(images.imgSidePanel, game.display, SidePanelX, 0);
    blitWhole(images.imgCursor, game.display, TileSize * game.cursor.column, TileSize * game.cursor.row);
    drawHudText(LevelReadoutX, LevelReadoutY, level.c_str());
    drawHudText(LevelReadoutX, TurnsReadoutY, turns.c_str());
    drawHudText(LevelReadoutX, RecordReadoutY, record.c_str());
}

void presentBoard()
{
    drawBoardScreen();
    flipDisplay();
}
