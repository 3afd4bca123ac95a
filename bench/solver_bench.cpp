// The solver against a plain baseline search on the shipped packs: states expanded and time for both.
// Usage: solver_bench [PACK...] [--baseline-limit N] [--random N] [--census]; without packs it reads
// every text pack in levels/. --random N compares on N random open levels of par 7 to 10 instead;
// --census counts, per level, the boards that any search proving the least cost has to face.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "core/rule.h"
#include "levels/generator.h"
#include "levels/pack_check.h"
#include "levels/pack_text.h"
#include "levels/solver.h"
#include "levels/turn_bound.h"

namespace {

using Clock = std::chrono::steady_clock;

struct BaselineResult {
    bool finished = false;  // found the least cost, or showed there is none, within the limit
    int par = -1;           // -1 when unsolvable
    size_t expanded = 0;
};

// The plain search: Dijkstra over whole boards, the block layer as the key of a std::map holding the
// least known cost, and a priority queue of (cost, board). No bound, no compact states.
// settle(cost, board) sees every board as its least cost becomes final and returns true to stop
// there; it is a template parameter so that the timed baseline pays no call for it.
template <class Settle>
BaselineResult plainSearch(const Layer& cells, size_t limit, Settle&& settle)
{
    BaselineResult result;
    const Board start = startBoard(cells);
    std::map<Layer, int> best{{start.blockLayer, 0}};
    using Entry = std::pair<int, Layer>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    open.emplace(0, start.blockLayer);
    Board board = start;
    while (!open.empty()) {
        const auto [cost, layer] = open.top();
        open.pop();
        if (best[layer] < cost)
            continue;
        board.blockLayer = layer;
        if (settle(cost, board)) {
            result.finished = true;
            result.par = cost;
            return result;
        }
        ++result.expanded;
        forEachMovingPush(board, [&](const Board& next, int turns) {
            const int nextCost = cost + turns;
            auto [it, added] = best.emplace(next.blockLayer, nextCost);
            if (!added && it->second <= nextCost)
                return;
            it->second = nextCost;
            open.emplace(nextCost, next.blockLayer);
        });
        if (best.size() > limit)
            return result;
    }
    result.finished = true;
    return result;
}

// The baseline: the plain search, stopping at the first solved board.
BaselineResult baselineSearch(const Layer& cells, size_t limit)
{
    return plainSearch(cells, limit, [](int, const Board& board) { return isSolvedBoard(board); });
}

// What any search that proves a least cost faces on a level: every board the plain search reaches,
// those whose cost plus the solver's bound stays below par (A* with that bound expands them all),
// and those within half of par of the start (one side of a search from both ends meeting in the
// middle covers them).
void printCensus(const std::string& label, const Layer& cells, size_t limit)
{
    const TurnBound bound(cells);
    std::vector<int> costs;
    std::vector<int> totals;
    int par = -1;
    const BaselineResult search = plainSearch(cells, limit, [&](int cost, const Board& board) {
        if (par < 0 && isSolvedBoard(board))
            par = cost;
        costs.push_back(cost);
        const int estimate = bound.estimate(board);
        if (estimate != TurnBound::Unreachable)
            totals.push_back(cost + estimate);
        return false;
    });
    if (!search.finished) {
        std::printf("%-28s gave up after %zu boards\n", label.c_str(), limit);
        return;
    }
    if (par < 0) {
        std::printf("%-28s %5s %10zu\n", label.c_str(), "none", costs.size());
        return;
    }
    const auto belowPar = std::count_if(totals.begin(), totals.end(), [&](int total) { return total < par; });
    const auto withinHalf = std::count_if(costs.begin(), costs.end(), [&](int cost) { return cost <= par / 2; });
    std::printf("%-28s %5d %10zu %10td %10td\n", label.c_str(), par, costs.size(), belowPar, withinHalf);
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Times fn, repeating it until a tenth of a second has passed so that quick solves measure well.
double timePerRun(const std::function<void()>& fn)
{
    int runs = 0;
    const auto start = Clock::now();
    do {
        fn();
        ++runs;
    } while (Clock::now() - start < std::chrono::milliseconds(100));
    return seconds(Clock::now() - start) / runs;
}

// Random open levels whose least turn count is 7 to 10, as a pack of its own.
LevelPack randomPack(int count)
{
    LevelPack pack;
    pack.path = "random";
    GeneratorKnobs knobs;
    knobs.stones = 20;
    knobs.arrows = 3;
    SolverLimits limits;
    limits.maxStates = 200000;
    for (uint64_t seed = 1; static_cast<int>(pack.levels.size()) < count; ++seed) {
        PackLevel level;
        level.cells = randomLevel(knobs, seed);
        if (!structureFaults(level).empty())
            continue;
        const SolveResult result = solveLevel(level.cells, limits);
        if (result.status == SolveStatus::Solved && result.par >= 7 && result.par <= 10)
            pack.levels.push_back(level);
    }
    return pack;
}

std::vector<std::string> shippedPacks()
{
    std::vector<std::string> packs;
    for (const auto& entry : std::filesystem::directory_iterator(GLISSADE_LEVELS_DIR))
        if (entry.path().extension() == ".txt")
            packs.push_back(entry.path().string());
    std::sort(packs.begin(), packs.end());
    return packs;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> packs;
    size_t baselineLimit = 2'000'000;
    int randomLevels = 0;
    bool census = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("Usage: solver_bench [PACK...] [--baseline-limit N] [--random N] [--census]\n"
                        "Solves every level of the packs (default: the text packs in %s) with the solver and\n"
                        "with a plain baseline search that stops after N stored boards (default 2000000).\n"
                        "--random N compares on N random open levels of par 7 to 10 instead.\n"
                        "--census times nothing: per level it counts the boards the plain search reaches,\n"
                        "those whose cost plus the solver's bound is below par, and those within half of par.\n"
                        "The last line is the baseline's time over the solver's, summed over the levels both solved.\n",
                        GLISSADE_LEVELS_DIR);
            return 0;
        }
        if (arg == "--baseline-limit" && i + 1 < argc)
            baselineLimit = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--random" && i + 1 < argc)
            randomLevels = std::atoi(argv[++i]);
        else if (arg == "--census")
            census = true;
        else
            packs.push_back(arg);
    }
    if (packs.empty() && randomLevels == 0)
        packs = shippedPacks();
    std::vector<LevelPack> loadedPacks;
    for (const std::string& path : packs) {
        const LoadedPack loaded = loadPack(path);
        if (!loaded.errors.empty()) {
            std::fprintf(stderr, "%s\n", describeError(loaded.errors.front()).c_str());
            return 1;
        }
        loadedPacks.push_back(loaded.pack);
    }
    if (randomLevels > 0)
        loadedPacks.push_back(randomPack(randomLevels));

    if (census) {
        std::printf("%-28s %5s %10s %10s %10s\n", "level", "par", "reachable", "below par", "half par");
        for (const LevelPack& pack : loadedPacks) {
            const std::string name = std::filesystem::path(pack.path).stem().string();
            for (size_t n = 0; n < pack.levels.size(); ++n) {
                printCensus(name + " " + std::to_string(n + 1), pack.levels[n].cells, baselineLimit);
                std::fflush(stdout);
            }
        }
        return 0;
    }

    double solverTotal = 0, baselineTotal = 0, solverAll = 0;
    size_t solverExpanded = 0, baselineExpanded = 0, levels = 0, compared = 0, unsolved = 0;
    bool mismatch = false;
    std::printf("%-28s %5s | %10s %10s | %10s %10s\n", "level", "par", "expanded", "seconds", "baseline", "seconds");
    for (const LevelPack& pack : loadedPacks) {
        const std::string name = std::filesystem::path(pack.path).stem().string();
        for (size_t n = 0; n < pack.levels.size(); ++n) {
            const Layer& cells = pack.levels[n].cells;
            SolveResult solved;
            const double solverTime = timePerRun([&] { solved = solveLevel(cells); });
            ++levels;
            solverAll += solverTime;
            if (solved.status != SolveStatus::Solved)
                ++unsolved;
            const auto baselineStart = Clock::now();
            const BaselineResult baseline = baselineSearch(cells, baselineLimit);
            const double baselineTime = seconds(Clock::now() - baselineStart);
            const std::string label = name + " " + std::to_string(n + 1);
            const std::string par = solved.status == SolveStatus::Solved ? std::to_string(solved.par) : "none";
            if (baseline.finished) {
                std::printf("%-28s %5s | %10zu %10.6f | %10zu %10.3f\n", label.c_str(), par.c_str(),
                            solved.statesExpanded, solverTime, baseline.expanded, baselineTime);
                if (baseline.par != (solved.status == SolveStatus::Solved ? solved.par : -1)) {
                    std::printf("  the baseline's least cost is %d\n", baseline.par);
                    mismatch = true;
                }
                solverTotal += solverTime;
                baselineTotal += baselineTime;
                solverExpanded += solved.statesExpanded;
                baselineExpanded += baseline.expanded;
                ++compared;
            } else {
                std::printf("%-28s %5s | %10zu %10.6f | %10s %10.3f (gave up after %zu boards)\n", label.c_str(),
                            par.c_str(), solved.statesExpanded, solverTime, "-", baselineTime, baselineLimit);
            }
            std::fflush(stdout);
        }
    }
    std::printf("levels: %zu, solved by the solver: %zu, in %.3f s\n", levels, levels - unsolved, solverAll);
    std::printf("compared on %zu levels: solver %zu states expanded in %.4f s, baseline %zu in %.2f s\n", compared,
                solverExpanded, solverTotal, baselineExpanded, baselineTotal);
    if (mismatch)
        std::printf("the baseline and the solver disagree on some level\n");
    std::printf("solver speedup: %.0f\n", solverTotal > 0 ? baselineTotal / solverTotal : 0.0);
    return mismatch || unsolved > 0 ? 1 : 0;
}
