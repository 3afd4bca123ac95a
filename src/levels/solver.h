// The optimal solver: the least number of turns that solves a level, and one solution with that many.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "core/board.h"
#include "levels/pack_text.h"

struct SolverLimits {
    size_t maxStates = 5'000'000;             // positions stored before the answer is "unknown"
    size_t maxMemoryBytes = size_t{2048} << 20;  // estimated bytes of the search before "unknown"
};

enum class SolveStatus { Solved, Unsolvable, Unknown };

struct SolveResult {
    SolveStatus status = SolveStatus::Unknown;
    int par = 0;                  // least turns, when solved
    std::vector<PushMove> moves;  // one solution with par turns, when solved
    size_t statesStored = 0;
    size_t statesExpanded = 0;
};

// Called about once a second during a long search.
struct SolveProgress {
    size_t statesStored = 0;
    size_t statesExpanded = 0;
    int costBound = 0;  // every solution costs at least this many turns
};
using ProgressReport = std::function<void(const SolveProgress&)>;

SolveResult solveLevel(const Layer& cells, const SolverLimits& limits = {}, const ProgressReport& progress = {});
