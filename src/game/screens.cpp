// The screens of the game state: what gfx draws, fed from the one GameState.
#include "game/screens.h"

#include "game/game_state.h"
#include "gfx/board_screen.h"
#include "gfx/images.h"

void drawBoardScreen()
{
    const PlayScreen screen{game.board, game.cursor, game.levelIndex, game.turnCount, recordOf(game.levelIndex),
                            parOf(game.levelIndex)};
    composePlayScreen(game.display, game.images, screen);
}

void presentBoard()
{
    drawBoardScreen();
    flipDisplay(game.display);
}

void showTitlePlate()
{
    drawBoardScreen();
    drawTitlePlate(game.display, game.images, game.levelTitle);
    drawPlateParTab(game.display, game.images, parOf(game.levelIndex));
    flipDisplay(game.display);
}

void drawCompletionScreen(bool newRecord, uint16_t turns)
{
    drawBoardScreen();
    if (newRecord) {
        drawMessagePanel(game.display, game.images, RecordPanel);
        return;
    }
    drawMessagePanel(game.display, game.images, CompletedPanel);
    drawCompletedCount(game.display, game.images, turns);
}

void showNoSkipPanel()
{
    drawBoardScreen();
    drawMessagePanel(game.display, game.images, NoSkipPanel);
    flipDisplay(game.display);
}
