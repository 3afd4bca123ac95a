// The definition of the global game state.
#include "game/game_state.h"

GameState game;

void resetGameState()
{
    if (game.packFile)
        std::fclose(game.packFile);
    SDL_Surface* display = game.display;
    ImageSet images = game.images;
    game = GameState{};
    // Screen and artwork belong to the graphics library's lifetime, not to a scenario.
    game.display = display;
    game.images = images;
}
