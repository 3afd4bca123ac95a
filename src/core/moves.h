// Move notation: a push written "C,R,D" (column and row from 0, direction L, R, U or D),
// the form of the solutions stored with the levels and of the level tool's move lists.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/board.h"

// One push of a solution: the block at (column, row), counted from 0 as on the board, pushed in dir.
struct PushMove {
    int column = 0;
    int row = 0;
    Direction dir = DirLeft;
    bool operator==(const PushMove&) const = default;
};

char directionLetter(Direction dir);
// Moves written "C,R,D" separated by spaces.
std::string formatMoves(const std::vector<PushMove>& moves);
// Reads such a list; on a fault returns nothing and sets error and the 0-based offset of the bad move.
std::optional<std::vector<PushMove>> parseMoves(const std::string& text, std::string& error, int& offset);
