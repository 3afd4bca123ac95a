// Local search for deeper levels: the changes it makes to a room, the rules a kept level must pass,
// and the search that climbs towards a higher par.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/moves.h"
#include "levels/generator.h"
#include "levels/solver.h"
#include "levels/variants.h"

// A walled room of width x height inside cells, placed in the middle of the board.
struct Room {
    int left = 1, top = 1, width = 13, height = 13;
    bool contains(int cell) const
    {
        const int c = cellColumn(cell), r = cellRow(cell);
        return c >= left && c < left + width && r >= top && r < top + height;
    }
};
Room centredRoom(int width, int height);
// Stones all round the room, floor inside it and outside the walls.
Layer emptyRoom(const Room& room);

struct DeepenKnobs {
    int blocks = 6;         // most blocks in a level, 1 to 12
    int minBlocks = 0;      // fewest blocks a change may leave; 0 means as many as blocks
    int colours = 3;        // 1 to 4; each colour keeps at least one block and one ball
    int width = 11;         // the room's inside, 3 to 13 cells each way
    int height = 11;
    int stones = 12;        // stones inside the room of the first candidate
    int arrows = 2;         // arrows of the first candidate
    int fixedBlocks = 1;    // fixed blocks of the first candidate
    long long iterations = 2000;  // changes tried for each level
    SolverLimits limits = {300'000, size_t{512} << 20};
    double minVariety = DefaultMinVariety;  // a clean level's least variety of pushes
    const char* fault() const;  // what is wrong with the knobs, or an empty string
};

// The changes the search makes, one piece at a time, all inside the room.
enum class Mutation {
    MovePiece,    // a stone, fixed block, arrow, block or ball to a floor cell
    AddStone,
    RemoveStone,
    AddFixed,
    RemoveFixed,
    AddArrow,
    RemoveArrow,
    TurnArrow,
    AddBlock,     // of a random colour, up to knobs.blocks
    RemoveBlock,  // down to knobs.minBlocks, never a colour's last block nor one its balls need
    AddBall,      // of a colour that has more blocks than balls
    RemoveBall,   // never a colour's last ball
};
constexpr int MutationKinds = 12;

// Applies one change of the given kind at random; false (cells untouched) when none is possible.
bool mutate(Layer& cells, const Room& room, const DeepenKnobs& knobs, Mutation kind, SplitMix& random);

// Stones, fixed blocks, arrows, blocks and balls inside the room: the measure of a board's simplicity.
int pieceCount(const Layer& cells, const Room& room);

// The starting cells of the blocks that the moves never push, in board order.
std::vector<int> idleBlocks(const Layer& cells, const std::vector<PushMove>& moves);

// Where a solution falls apart into two independent parts, or -1 when it does not.
// The solution splits after its first k pushes (0 < k < all) when
//   - the blocks pushed in the first k pushes and those pushed in the rest are two disjoint sets,
//   - each part replays with the very same legs when the other part's blocks are taken off the board
//     (the first part from the start, the rest from where the first part left the board), and
//   - the two parts played the other way round, the rest first from the start, give the very same
//     legs too.
// Then neither part ever touches a block of the other, as stopper or as obstacle, wherever those
// blocks stand: the level is two puzzles side by side, played one after the other.
int independentSplit(const Layer& cells, const std::vector<PushMove>& moves);

// What the search made of a candidate.
enum class Verdict {
    Clean,       // solved within the limits and passing every rule
    Faulty,      // a structure fault: already solved, more balls than blocks of a colour
    Unsolvable,
    Unknown,     // the solver reached its limit on positions or memory
    IdleBlock,   // some block never moves in the optimal solution
    Splits,      // the solution falls apart into independent parts
    LowVariety,  // the optimal solution repeats its pushes too much (variety below the minimum)
    Variant,     // a variant of a level already kept or to be avoided (levels/variants.h)
};
constexpr int VerdictKinds = 8;
const char* verdictName(Verdict verdict);

struct Evaluation {
    Verdict verdict = Verdict::Unknown;
    int par = 0;
    std::vector<PushMove> moves;
    size_t statesStored = 0;
};
// Solves the level and applies the rules; `kept` holds the levels whose variants are refused.
Evaluation evaluateLevel(const Layer& cells, const SolverLimits& limits, const std::vector<Layer>& kept,
                         double minVariety = DefaultMinVariety);

// A level the search settled on.
struct DeepLevel {
    Layer cells{};
    int par = 0;
    std::vector<PushMove> moves;
};

struct DeepenStats {
    std::array<long long, VerdictKinds> verdicts{};  // candidates by verdict, first candidates included
    long long notDeeper = 0;   // clean candidates with a lower par, or an equal par and more pieces
    long long improvements = 0;
};

struct DeepenProgress {
    int level = 0;              // counted from 1
    long long iteration = 0;
    int bestPar = 0;
    const Layer* bestCells = nullptr;                 // the climb's level so far
    const std::vector<PushMove>* bestMoves = nullptr;  // and its optimal solution
};

// Climbs towards a deeper level: starts from a clean random room made from the seed and tries up to
// knobs.iterations changes, keeping a change when the room stays clean and its par goes up, or holds
// with no more pieces. Before every change `stop` may end the climb early with the best room so far.
// False when 200 random rooms gave no clean start.
bool deepenLevel(const DeepenKnobs& knobs, uint64_t seed, const std::vector<Layer>& kept, DeepLevel& result,
                 DeepenStats& stats, const std::function<bool(const DeepenProgress&)>& stop);
