// When two levels are one puzzle in two dresses, and how much a solution repeats itself.
#pragma once

#include <string>
#include <vector>

#include "core/board.h"
#include "core/moves.h"
#include "levels/pack_text.h"

// The level turned or mirrored, arrows turned with it: symmetry 0 is the level itself, 1 to 3 quarter
// turns clockwise, 4 to 7 the mirror of 0 to 3 left to right.
Layer transformed(const Layer& cells, int symmetry);

// Two levels are variants when one can be laid on the other, by any shift, any of the eight turns and
// mirrors and any renaming of the colours, so that at most VariantMostCells cells differ and no more
// than a fifth of the larger level's non-floor cells.
constexpr int VariantMostCells = 12;

// The fewest cells in which `a`, laid on `b` in any of those ways, differs from it, or -1 when every
// laying differs in more cells than the variant rule allows (the search stops counting there).
int variantDistance(const Layer& a, const Layer& b);
bool areVariants(const Layer& a, const Layer& b);
// Whether the level is a variant of any of the others.
bool isVariantOfAny(const Layer& level, const std::vector<Layer>& others);

// The number of different pushes (block cell and direction) over the number of pushes: 1 when no
// push repeats, low when a solution goes round the same circuit again and again; 0 for no pushes.
double solutionVariety(const std::vector<PushMove>& moves);
constexpr double DefaultMinVariety = 0.5;

// A variety as the tools print it, two decimals ("0.54"), rounded down so that a level printed at
// the minimum is never below it.
std::string formatVariety(double variety);

// A pair of variants among a list of levels: their indices (first < second) and the differing cells.
struct VariantPair {
    size_t first = 0;
    size_t second = 0;
    int differingCells = 0;
};
// Every pair of variants among the levels, in order of first then second.
std::vector<VariantPair> findVariantPairs(const std::vector<Layer>& levels);

// A level among several packs: the pack's place in the list and the level's in the pack, from 0.
struct LevelPlace {
    size_t pack = 0;
    size_t level = 0;
};
// A pair of variants among the levels of several packs, and whether the text of one of the two
// declares it ("Variant:" naming the other, in the same pack).
struct PackVariantPair {
    LevelPlace first, second;
    int differingCells = 0;
    bool declared = false;
};
std::vector<PackVariantPair> packVariantPairs(const std::vector<LevelPack>& packs);

// Faults of a pack's "Variant:" lines: a title that names no other level of the pack, or a level
// that is no variant of the one declaring it. Each fault begins with the level number, from 1.
std::vector<std::string> variantDeclarationFaults(const LevelPack& pack);
