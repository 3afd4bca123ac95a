// Level set-up and the title plate.
#include "game/level.h"

#include "core/rule.h"
#include "data/packs.h"
#include "game/game_state.h"
#include "gfx/board_screen.h"
#include "gfx/images.h"
#include "gfx/layout.h"
#include "input/controls.h"

bool setUpLevel(int32_t n)
{
    if (!game.packFile || n < 0 || n >= game.levelCount)
        return false;
    if (!readLevel(game.board.groundLayer.data(), game.packFile, n))
        return false;  // the file shrank under the game: nothing of the level changes
    game.turnCount = 0;
    splitLayers(game.board);
    return true;
}

void showTitlePlate()
{
    drawBoardScreen();
    blitRegion(game.images.imgMessages, TitlePlate.x, TitlePlate.y, game.display, TitlePlateScreenX,
               TitlePlateScreenY, TitlePlate.w, TitlePlate.h);
    // An empty title renders to nothing: the plate then shows empty, for as long as any other.
    drawHudText(TitleTextX, TitleTextY, game.levelTitle.c_str());
    flipDisplay();
}

void startLevel(int32_t n)
{
    if (!setUpLevel(n))
        return;
    showTitlePlate();
    waitOrSkip(TitlePlateMs);
}
