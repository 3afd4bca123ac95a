// solve: the least turns of each level of a pack and one solution, stored with --write.
#include <cstdio>

#include "commands.h"
#include "data/files.h"
#include "levels/pack_check.h"
#include "levels/solver.h"
#include "levels/variants.h"
#include "options.h"

// Solves the levels of one pack in order, prints a line for each to standard output and can store
// the answers back in the pack. runSolve drives it: parseSolve checks the command line, the pack
// is loaded, solveOne searches and prints level by level, and writeSolutions runs last with the
// updates gathered on the way. One exit status is shared by the whole run; once a level fails it
// stays failed, though later levels are still solved. That status also decides whether the pack
// may be rewritten.
const char* const SolveHelp =
    "Usage: glissade-levels solve PACK [--level N] [--write] [--max-states N] [--max-memory MIB] [--quiet]\n"
    "\n"
    "Prints one line per level: LEVEL PAR VARIETY MOVES\n"
    "  LEVEL    the level's number, counted from 1\n"
    "  PAR      the least number of turns that solves it; 'unsolvable' when no reachable\n"
    "           position is solved; 'unknown' when a limit was reached first\n"
    "  VARIETY  different pushes over pushes in that solution, 0 to 1, rounded down (below 0.5,\n"
    "           the solution mostly repeats itself)\n"
    "  MOVES    one solution with that many turns: pushes C,R,D separated by spaces, the block\n"
    "           at column C and row R (from 0) pushed L(eft), R(ight), U(p) or D(own)\n"
    "\n"
    "Options:\n"
    "  --level N         solve only level N\n"
    "  --write           store Par: and Solution: of each solved level in the text pack\n"
    "                    (other lines stay as they are; the file is replaced only when all went well)\n"
    "  --max-states N    give up on a level (unknown) after N positions (default 5000000)\n"
    "  --max-memory MIB  give up on a level (unknown) before its search uses MIB mebibytes (default 2048)\n"
    "  --quiet           no progress messages on standard error\n"
    "\n"
    "Exits with status 1 when a level is unsolvable: a player who reached it would be stuck there.\n"
    "A level left unknown is named on standard error but is no failure; check warns of it too.\n";

namespace {

struct SolveOptions {
    std::string path;
    long long onlyLevel = 0;  // 0: every level
    bool write = false;
    bool quiet = false;
    LimitOptions limits;
};

bool parseSolve(const std::vector<std::string>& args, SolveOptions& options)
{
    std::vector<std::string> packs;
    // Not const, because the shared limit options are appended below.
    std::vector<Option> table = {
        numberOption("--level", 1, 1'000'000, options.onlyLevel),
        flagOption("--write", options.write),
        quietOption(options.quiet),
    };
    for (Option& option : limitOptions(options.limits))
        table.push_back(std::move(option));
    if (!readOptions("solve", args, table, &packs))
        return false;
    // Must come before the --write check, which needs the path it fills in.
    if (!onePack("solve", packs, options.path))
        return false;
    // Refused as a command line mistake, before time is spent on a search whose result could not
    // be stored.
    if (options.write && isBinaryPackPath(options.path)) {
        usageError("solve", "--write stores Par: and Solution: in text packs only");
        return false;
    }
    return true;
}

std::string parText(const SolveResult& result)
{
    switch (result.status) {
    case SolveStatus::Solved: return std::to_string(result.par);
    case SolveStatus::Unsolvable: return "unsolvable";
    default: return "unknown";
    }
}

// The solver's answer replayed through the game's rule: a fault here is a fault of the solver.
bool confirmSolution(const Layer& cells, const SolveResult& result)
{
    const Replay replay = replayMoves(cells, result.moves);
    // The replay must reach the same turn count as the par and be solved exactly at the last push:
    // nine moves that already solve the level after seven are refused. An empty solution has no
    // last push, so that test is skipped for it.
    return replay.valid && replay.solved && replay.turns == result.par &&
           (result.moves.empty() || replay.solvedAfter == static_cast<int>(result.moves.size()));
}

// The printed line of a level: LEVEL PAR MOVES.
std::string solvedLine(size_t n, const SolveResult& result)
{
    std::string line = std::to_string(n + 1) + " " + parText(result);
    // A level without moves to show gets just its number and par text: index 3 found unsolvable
    // prints "4 unsolvable".
    if (result.status == SolveStatus::Solved && !result.moves.empty())
        line += " " + formatVariety(solutionVariety(result.moves)) + " " + formatMoves(result.moves);
    return line;
}

// What the pack's author must hear of a level that did not solve, whatever --quiet says.
void explainUnsolved(const SolveOptions& options, size_t n, const SolveResult& result)
{
    // A solved level matches neither branch and prints nothing here.
    if (result.status == SolveStatus::Unsolvable)
        std::fprintf(stderr, "%s: level %zu: unsolvable: no sequence of pushes solves it\n", options.path.c_str(),
                     n + 1);
    else if (result.status == SolveStatus::Unknown)
        std::fprintf(stderr, "%s: level %zu: unknown: the search stopped at its limit (%s); raise --max-states or "
                     "--max-memory to settle it\n", options.path.c_str(), n + 1,
                     countOf(static_cast<long long>(result.statesStored), "position").c_str());
}

// Solves level n with progress on standard error; false when the solver's answer does not replay.
bool solveOne(const PackLevel& level, size_t n, const SolveOptions& options, SolveResult& result)
{
    const auto start = std::chrono::steady_clock::now();
    // result is filled even when this function then returns false, so the caller must test the
    // return value before trusting a Solved status.
    result = solveLevel(level.cells, options.limits.limits(), searchProgress(n, start, options.quiet));
    // Confirmed before printing, so an answer that fails the replay does not reach standard
    // output.
    if (result.status == SolveStatus::Solved && !confirmSolution(level.cells, result)) {
        std::fprintf(stderr, "glissade-levels: level %zu: the solution found does not replay; please report this\n",
                     n + 1);
        return false;
    }
    std::printf("%s\n", solvedLine(n, result).c_str());
    // Standard output is usually buffered when it goes to a file or pipe; flushing shows each
    // level's line as soon as it is solved, not at the end of a long run.
    std::fflush(stdout);
    // The timing line is left out for levels that took under a second, so that a pack of quick
    // ones does not flood standard error.
    if (!options.quiet && secondsSince(start) >= 1.0)
        std::fprintf(stderr, "level %zu: %s after %s, %.1f s\n", n + 1, parText(result).c_str(),
                     countOf(static_cast<long long>(result.statesStored), "position").c_str(), secondsSince(start));
    explainUnsolved(options, n, result);
    return true;
}

// Stores Par: and Solution: of the solved levels in the text pack when every level went well.
int writeSolutions(const SolveOptions& options, const LevelPack& pack, const std::vector<SolutionUpdate>& updates,
                   int status)
{
    // One failed level keeps the whole pack as it was, even if the others were solved; the failing
    // status is passed through as the exit status.
    if (status != ExitOk) {
        std::fprintf(stderr, "glissade-levels: %s left as it was\n", options.path.c_str());
        return status;
    }
    // The text is made from the pack as loaded plus the updates, so levels without an update, such
    // as unknown ones, are simply not in the list.
    if (!writeOutput(options.path, rewriteSolutions(pack, updates)))
        return ExitFailed;
    if (!options.quiet)
        std::fprintf(stderr, "%s: stored Par: and Solution: of %s\n", options.path.c_str(),
                     countOf(static_cast<long long>(updates.size()), "level").c_str());
    return ExitOk;
}

}  // namespace

int runSolve(const std::vector<std::string>& args)
{
    SolveOptions options;
    if (!parseSolve(args, options))
        return ExitUsage;
    LoadedPack loaded;
    if (!loadCleanPack(options.path, loaded))
        return ExitFailed;
    const size_t levelCount = loaded.pack.levels.size();
    // The default 0 passes this test for a pack of any size, as it stands for every level.
    if (options.onlyLevel > static_cast<long long>(levelCount)) {
        std::fprintf(stderr, "glissade-levels: solve: %s has %s, no level %lld\n", options.path.c_str(),
                     countOf(static_cast<long long>(levelCount), "level").c_str(), options.onlyLevel);
        return ExitFailed;
    }
    std::vector<SolutionUpdate> updates;
    // Changes in one direction, from ok to failed. If three levels come out solved, unknown and
    // solved, it stays ok and two updates are stored; if the second is unsolvable, it is failed
    // and none are.
    int status = ExitOk;
    for (size_t n = 0; n < levelCount; ++n) {
        // --level counts from 1 and n from 0, so --level 3 solves index 2.
        if (options.onlyLevel > 0 && static_cast<long long>(n + 1) != options.onlyLevel)
            continue;
        SolveResult result;
        // An unsolvable level would leave the game stuck at it: a fault of the pack, not an answer.
        if (!solveOne(loaded.pack.levels[n], n, options, result) || result.status == SolveStatus::Unsolvable)
            status = ExitFailed;
        else if (result.status == SolveStatus::Solved)
            updates.push_back(SolutionUpdate{static_cast<int>(n), result.par, result.moves});
    }
    // Without --write the updates are dropped and the status of the solving is the answer.
    return options.write ? writeSolutions(options, loaded.pack, updates, status) : status;
}
