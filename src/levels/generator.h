// Random candidate levels for designers: walled boards with stones, blocks, balls and arrows.
#pragma once

#include <cstdint>

#include "core/board.h"

struct GeneratorKnobs {
    int blocks = 4;   // 1 to 12, shared out among the colours in turn
    int colours = 2;  // 1 to 4
    int balls = 0;    // 0: one per colour; never more than the blocks of a colour
    int arrows = 2;
    int stones = 30;  // inside the wall that rings the board
};

// A random level; the same knobs and seed give the same level. Blocks still in the ground,
// as in a level record.
Layer randomLevel(const GeneratorKnobs& knobs, uint64_t seed);

// The knobs' fault, or an empty string when they are sound.
const char* knobsFault(const GeneratorKnobs& knobs);
