// Random candidate levels from a seed and a few knobs.
#include "levels/generator.h"

#include <cstddef>
#include <vector>

namespace {

// Takes a random floor cell of the board's inside; -1 when none is left.
int takeFloorCell(Layer& cells, SplitMix& random)
{
    // The cell is found here but not marked: the caller must write a code other than Empty into it
    // before the next call, or the same cell can be drawn again.
    std::vector<int> free;
    for (int cell = 0; cell < CellCount; ++cell)
        if (cells[cell] == Empty)
            free.push_back(cell);
    if (free.empty())
        return -1;
    return free[static_cast<size_t>(random.below(static_cast<int>(free.size())))];
}

}  // namespace

const char* knobsFault(const GeneratorKnobs& knobs)
{
    // Colours come before blocks because they set the lower bound of the blocks. Knobs that pass
    // fill at most 100 + 40 + 12 + 12 = 164 cells, fewer than the 13 x 13 = 169 inside the wall,
    // so randomLevel finds a floor cell for each piece.
    if (knobs.colours < 1 || knobs.colours > 4)
        return "--colours must be 1 to 4";
    if (knobs.blocks < knobs.colours || knobs.blocks > 12)
        return "--blocks must be at least the colours and at most 12";
    if (knobs.balls < 0 || knobs.balls > knobs.blocks)
        return "--balls must be 0 to the number of blocks";
    if (knobs.arrows < 0 || knobs.arrows > 40)
        return "--arrows must be 0 to 40";
    if (knobs.stones < 0 || knobs.stones > 100)
        return "--stones must be 0 to 100";
    return "";
}

Layer randomLevel(const GeneratorKnobs& knobs, uint64_t seed)
{
    SplitMix random(seed);
    Layer cells{};
    // The wall stands before the first draw, so no random piece can land on it.
    for (int i = 0; i < BoardSize; ++i) {
        cells[cellIndex(i, 0)] = Stone;
        cells[cellIndex(i, BoardSize - 1)] = Stone;
        cells[cellIndex(0, i)] = Stone;
        cells[cellIndex(BoardSize - 1, i)] = Stone;
    }
    for (int n = 0; n < knobs.stones; ++n)
        cells[takeFloorCell(cells, random)] = Stone;
    // C++17 evaluates the right side first, so the direction is drawn before the cell. Swapping
    // the two draws would change the level a seed gives.
    for (int n = 0; n < knobs.arrows; ++n)
        cells[takeFloorCell(cells, random)] = static_cast<uint8_t>(ArrowRight + random.below(4));
    int blocksOfColour[4] = {0, 0, 0, 0};
    for (int n = 0; n < knobs.blocks; ++n) {
        // Five blocks in three colours come out as 2, 2 and 1.
        const int colour = n % knobs.colours;
        ++blocksOfColour[colour];
        cells[takeFloorCell(cells, random)] = static_cast<uint8_t>(RedBlock + colour);
    }
    const int balls = knobs.balls > 0 ? knobs.balls : knobs.colours;
    int ballsOfColour[4] = {0, 0, 0, 0};
    // Only a placed ball advances n, so the loop ends only if the blocks can take all the balls;
    // knobsFault makes sure of that.
    for (int n = 0, colour = 0; n < balls; colour = (colour + 1) % knobs.colours) {
        if (ballsOfColour[colour] >= blocksOfColour[colour])
            continue;
        ++ballsOfColour[colour];
        cells[takeFloorCell(cells, random)] = static_cast<uint8_t>(RedTarget + colour);
        ++n;
    }
    return cells;
}
