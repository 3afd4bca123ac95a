// The level in play: how it starts, what a restart puts back, and when it is solved.
#include "core/level_in_play.h"

LevelInPlay levelAtStart(const std::string& title, const Layer& cells, Cursor cursor)
{
    const Board board = startBoard(cells);
    LevelInPlay level;
    level.title = title;
    level.ground = board.groundLayer;
    level.start = LevelPosition{board.blockLayer, cursor, 0};
    level.now = level.start;
    return level;
}

LevelPosition restartPosition(const LevelInPlay& level)
{
    LevelPosition position = level.start;
    position.cursor = level.now.cursor;
    return position;
}

bool isSolved(const LevelInPlay& level) { return isSolvedBoard(Board{level.ground, level.now.blockLayer}); }
