// Random candidate levels for designers: walled boards with stones, blocks, balls and arrows.
#pragma once

#include <cstdint>

#include "core/board.h"

// A small generator of our own, so that a seed gives the same levels with every standard library.
class SplitMix {
public:
    explicit SplitMix(uint64_t seed) : state_(seed) {}
    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from 0 to n - 1; n must be at least 1.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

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
