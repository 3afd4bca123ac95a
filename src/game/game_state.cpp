// The definition of the global game state.
#include "game/game_state.h"

// Holds the global game state and the bounds-checked access to its record and par tables. A
// position is taken out and put back as one value of block layer, cursor and turn count.
GameState game;

void resetGameState()
{
    // Must come before the assignment below, which drops the handle.
    if (game.packFile)
        std::fclose(game.packFile);
    SDL_Surface* display = game.display;
    ImageSet images = game.images;
    game = GameState{};
    // Screen and artwork belong to the graphics library's lifetime, not to a scenario.
    game.display = display;
    game.images = images;
}

uint16_t recordOf(int32_t level)
{
    if (level < 0 || level >= static_cast<int32_t>(game.recordTable.size()))
        return 0;
    return game.recordTable[static_cast<size_t>(level)];
}

// Changes the table in memory only; an index outside it is ignored.
void setRecord(int32_t level, uint16_t turns)
{
    if (level >= 0 && level < static_cast<int32_t>(game.recordTable.size()))
        game.recordTable[static_cast<size_t>(level)] = turns;
}

uint16_t parOf(int32_t level)
{
    if (level < 0 || level >= static_cast<int32_t>(game.parTable.size()))
        return 0;
    return game.parTable[static_cast<size_t>(level)];
}

LevelPosition positionInPlay() { return LevelPosition{game.board.blockLayer, game.cursor, game.turnCount}; }

// Writes nothing else of the board, so a position fits only the level it was taken from.
void putPositionInPlay(const LevelPosition& position)
{
    game.board.blockLayer = position.blockLayer;
    game.cursor = position.cursor;
    game.turnCount = position.turnCount;
}
