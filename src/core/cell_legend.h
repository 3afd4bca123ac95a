// The one-character legend of the cell codes, used by the text form of level packs.
#pragma once

#include <cstring>

#include "core/board.h"

// The character of each cell code 0 to 15.
constexpr char CellLegend[17] = ".#RBGYXrbgyo>v<^";

// The cell code of a legend character, or -1 for a character outside the legend.
inline int cellCodeForChar(char c)
{
    if (c == '\0')
        return -1;
    const char* at = std::strchr(CellLegend, c);
    return at ? static_cast<int>(at - CellLegend) : -1;
}
