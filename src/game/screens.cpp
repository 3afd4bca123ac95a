// The screens of the game state: what gfx draws, fed from the one GameState.
#include "game/screens.h"

#include "game/game_state.h"
#include "gfx/board_screen.h"
#include "gfx/enlarge.h"

// Only ground and position come from the caller, so a slide can show cells the level in play does
// not hold yet; number, record and par follow game.levelIndex.
void drawPlayScreen(const Layer& ground, const LevelPosition& position)
{
    const PlayScreen screen{ground, position, game.levelIndex, recordOf(game.levelIndex), parOf(game.levelIndex)};
    composePlayScreen(game.display, game.images, screen);
}

void presentPosition(const Layer& ground, const LevelPosition& position)
{
    drawPlayScreen(ground, position);
    flipDisplay(game.display);
}

void drawBoardScreen() { drawPlayScreen(game.level.ground, game.level.now); }

void showTitlePlate()
{
    drawBoardScreen();
    // The title is the loaded level's but the par below goes by levelIndex, so both must already
    // name the same level.
    drawTitlePlate(game.display, game.images, game.level.title);
    drawPlateParTab(game.display, game.images, parOf(game.levelIndex));
    flipDisplay(game.display);
}

void drawCompletionScreen(bool newRecord, uint16_t turns)
{
    drawBoardScreen();
    if (newRecord) {
        drawMessagePanel(game.display, game.images, RecordPanel);
        // A new record shows no count, so turns goes unused here.
        return;
    }
    drawMessagePanel(game.display, game.images, CompletedPanel);
    drawCompletedCount(game.display, game.images, turns);
}

void showNoSkipPanel()
{
    drawBoardScreen();
    drawMessagePanel(game.display, game.images, NoSkipPanel);
    // This flip makes playLoopPass redraw the board afterwards, which removes the panel.
    flipDisplay(game.display);
}
