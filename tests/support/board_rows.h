// Levels and boards for the tests, drawn as rows of the level text legend (no SDL).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/cell_legend.h"
#include "core/rule.h"

// '.' floor, '#' stone, 'X' fixed block, 'R' 'B' 'G' 'Y' blocks, 'r' 'b' 'g' 'y' balls,
// 'o' mixed ball, '>' 'v' '<' '^' arrows, '*' the byte 16 and '@' the byte 255 (no cell codes).
// Any other character is floor.
inline uint8_t legendCode(char symbol)
{
    if (symbol == '*')
        return 16;
    if (symbol == '@')
        return 255;
    const int code = cellCodeForChar(symbol);
    return static_cast<uint8_t>(code < 0 ? 0 : code);
}

// The cells of a level as a record holds them (blocks still in the ground). Rows and columns
// not drawn are `fill`: floor unless a test wants its level walled in.
inline Layer layerFromRows(const std::vector<std::string>& rows, char fill = '.')
{
    Layer cells;
    cells.fill(legendCode(fill));
    for (int row = 0; row < static_cast<int>(rows.size()) && row < BoardSize; ++row)
        for (int column = 0; column < static_cast<int>(rows[row].size()) && column < BoardSize; ++column)
            cells[cellIndex(column, row)] = legendCode(rows[row][column]);
    return cells;
}

// A board set up the way a level starts: the rows are the level's cells (missing rows
// and columns are floor), and the blocks among them are split off into the block layer.
// blockRows, when given, put further blocks on top of that ground (a block on a ball or an arrow).
inline Board boardFromRows(const std::vector<std::string>& rows, const std::vector<std::string>& blockRows = {})
{
    Board board;
    board.groundLayer = layerFromRows(rows);
    splitLayers(board);
    for (int row = 0; row < static_cast<int>(blockRows.size()) && row < BoardSize; ++row)
        for (int column = 0; column < static_cast<int>(blockRows[row].size()) && column < BoardSize; ++column)
            if (isBlockCode(legendCode(blockRows[row][column])))
                board.blockLayer[cellIndex(column, row)] = legendCode(blockRows[row][column]);
    return board;
}
