// Move notation to text and back.
#include "core/moves.h"

#include <cstdio>

// Turns lists of pushes into text and back. Formatting writes any column and row unchecked, while
// parsing stops at the first bad token and returns no partial list.
char directionLetter(Direction dir)
{
    switch (dir) {
    case DirLeft: return 'L';
    case DirRight: return 'R';
    case DirUp: return 'U';
    default: return 'D';
    }
}

std::string formatMoves(const std::vector<PushMove>& moves)
{
    std::string text;
    for (const PushMove& move : moves) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(move.column) + "," + std::to_string(move.row) + "," + directionLetter(move.dir);
    }
    return text;
}

std::optional<std::vector<PushMove>> parseMoves(const std::string& text, std::string& error, int& offset)
{
    std::vector<PushMove> moves;
    size_t i = 0;
    for (;;) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        // The only successful way out, so blank text gives an empty list, not an error.
        if (i >= text.size())
            return moves;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        const std::string token = text.substr(start, i - start);
        // Set before the checks so every failure below reports this token; after success it still
        // holds the last move's start.
        offset = static_cast<int>(start);
        int column = -1, row = -1;
        char letter = 0;
        int consumed = 0;
        // %n adds nothing to the count of 3. For "3,7,LR" it stores 5 against a size of 6, which
        // rejects the trailing letter. %2d would accept the sign in "+3,7,L", hence the character
        // search.
        if (std::sscanf(token.c_str(), "%2d,%2d,%c%n", &column, &row, &letter, &consumed) != 3 ||
            consumed != static_cast<int>(token.size()) || token.find_first_of("+- ") != std::string::npos) {
            error = "move '" + token + "' is not written column,row,direction (for example 3,7,L)";
            return std::nullopt;
        }
        if (!isOnBoard(column, row)) {
            error = "move '" + token + "' is off the board (columns and rows count from 0 to 14)";
            return std::nullopt;
        }
        Direction dir;
        switch (letter) {
        case 'L': dir = DirLeft; break;
        case 'R': dir = DirRight; break;
        case 'U': dir = DirUp; break;
        case 'D': dir = DirDown; break;
        default:
            error = "move '" + token + "' has no direction L, R, U or D";
            return std::nullopt;
        }
        moves.push_back(PushMove{column, row, dir});
    }
}
