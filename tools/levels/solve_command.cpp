// solve and generate: the commands of glissade-levels that run the solver.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands.h"
#include "core/rule.h"
#include "data/files.h"
#include "levels/generator.h"
#include "levels/pack_check.h"
#include "levels/pack_text.h"
#include "levels/variants.h"
#include "levels/solver.h"

namespace {

int usageError(const std::string& message)
{
    std::fprintf(stderr, "glissade-levels: %s (try glissade-levels help %s)\n", message.c_str(),
                 message.substr(0, message.find(':')).c_str());
    return ExitUsage;
}

// A whole number from an option's value; false when it is not one or lies outside [low, high].
bool numberOption(const std::vector<std::string>& args, size_t& i, long long low, long long high, long long& value)
{
    if (i + 1 >= args.size())
        return false;
    return wholeNumber(args[++i], low, high, value);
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
    return replay.valid && replay.solved && replay.turns == result.par &&
           (result.moves.empty() || replay.solvedAfter == static_cast<int>(result.moves.size()));
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int runSolve(const std::vector<std::string>& args)
{
    std::string path;
    long long onlyLevel = 0;
    bool write = false;
    bool quiet = false;
    SolverLimits limits;
    for (size_t i = 0; i < args.size(); ++i) {
        long long value = 0;
        if (args[i] == "--level") {
            if (!numberOption(args, i, 1, 1'000'000, value))
                return usageError("solve: --level needs a level number from 1");
            onlyLevel = value;
        } else if (args[i] == "--max-states") {
            if (!numberOption(args, i, 1, 4'000'000'000LL, value))
                return usageError("solve: --max-states needs a number from 1 to 4000000000");
            limits.maxStates = static_cast<size_t>(value);
        } else if (args[i] == "--max-memory") {
            if (!numberOption(args, i, 1, 1'000'000, value))
                return usageError("solve: --max-memory needs a number of mebibytes from 1");
            // More than the address space holds is no limit; on a 32-bit build the shift would wrap.
            limits.maxMemoryBytes = static_cast<unsigned long long>(value) > (SIZE_MAX >> 20)
                                        ? SIZE_MAX
                                        : static_cast<size_t>(value) << 20;
        } else if (args[i] == "--write") {
            write = true;
        } else if (args[i] == "--quiet") {
            quiet = true;
        } else if (!args[i].empty() && args[i][0] == '-') {
            return usageError("solve: unknown option " + args[i]);
        } else if (path.empty()) {
            path = args[i];
        } else {
            return usageError("solve: more than one pack given");
        }
    }
    if (path.empty())
        return usageError("solve: no pack given");
    if (write && isBinaryPackPath(path))
        return usageError("solve: --write stores Par: and Solution: in text packs only");

    const LoadedPack loaded = loadPack(path);
    if (!loaded.errors.empty()) {
        for (const FormatError& error : loaded.errors)
            std::fprintf(stderr, "%s\n", describeError(error).c_str());
        return ExitFailed;
    }
    const size_t levelCount = loaded.pack.levels.size();
    if (onlyLevel > static_cast<long long>(levelCount)) {
        std::fprintf(stderr, "glissade-levels: solve: %s has %zu level%s, no level %lld\n", path.c_str(), levelCount,
                     levelCount == 1 ? "" : "s", onlyLevel);
        return ExitFailed;
    }

    std::vector<SolutionUpdate> updates;
    int status = ExitOk;
    for (size_t n = 0; n < levelCount; ++n) {
        if (onlyLevel > 0 && static_cast<long long>(n + 1) != onlyLevel)
            continue;
        const PackLevel& level = loaded.pack.levels[n];
        const auto start = std::chrono::steady_clock::now();
        ProgressReport report;
        if (!quiet)
            report = [&](const SolveProgress& progress) {
                std::fprintf(stderr, "level %zu: %zu positions, %zu expanded, at least %d turns, %.0f s\n", n + 1,
                             progress.statesStored, progress.statesExpanded, progress.costBound, secondsSince(start));
            };
        const SolveResult result = solveLevel(level.cells, limits, report);
        if (result.status == SolveStatus::Solved && !confirmSolution(level.cells, result)) {
            std::fprintf(stderr, "glissade-levels: level %zu: the solution found does not replay; please report this\n",
                         n + 1);
            status = ExitFailed;
            continue;
        }
        std::string line = std::to_string(n + 1) + " " + parText(result);
        if (result.status == SolveStatus::Solved && !result.moves.empty())
            line += " " + formatVariety(solutionVariety(result.moves)) + " " + formatMoves(result.moves);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (!quiet && secondsSince(start) >= 1.0)
            std::fprintf(stderr, "level %zu: %s after %zu positions, %.1f s\n", n + 1, parText(result).c_str(),
                         result.statesStored, secondsSince(start));
        if (result.status == SolveStatus::Solved)
            updates.push_back(SolutionUpdate{static_cast<int>(n), result.par, result.moves});
    }

    if (write && status == ExitOk) {
        std::string error;
        if (!replaceFileSafely(path, rewriteSolutions(loaded.pack, updates), error)) {
            std::fprintf(stderr, "glissade-levels: %s\n", error.c_str());
            return ExitFailed;
        }
        if (!quiet)
            std::fprintf(stderr, "%s: stored Par: and Solution: of %zu level%s\n", path.c_str(), updates.size(),
                         updates.size() == 1 ? "" : "s");
    } else if (write) {
        std::fprintf(stderr, "glissade-levels: %s left as it was\n", path.c_str());
    }
    return status;
}

int runGenerate(const std::vector<std::string>& args)
{
    GeneratorKnobs knobs;
    long long seed = 1, count = 5, minPar = 6, maxPar = 99, tries = 100000;
    SolverLimits limits;
    limits.maxStates = 200000;
    std::string output;
    bool quiet = false;
    for (size_t i = 0; i < args.size(); ++i) {
        long long value = 0;
        const std::string& option = args[i];
        auto number = [&](long long low, long long high, long long& into) {
            if (!numberOption(args, i, low, high, value))
                return false;
            into = value;
            return true;
        };
        long long knob = 0;
        if (option == "--seed") {
            if (!number(0, INT64_MAX, seed))
                return usageError("generate: --seed needs a whole number from 0");
        } else if (option == "--count") {
            if (!number(1, 10000, count))
                return usageError("generate: --count needs a number from 1 to 10000");
        } else if (option == "--blocks" || option == "--colours" || option == "--balls" || option == "--arrows" ||
                   option == "--stones") {
            if (!number(0, 1000, knob))
                return usageError("generate: " + option + " needs a whole number");
            int& field = option == "--blocks"    ? knobs.blocks
                         : option == "--colours" ? knobs.colours
                         : option == "--balls"   ? knobs.balls
                         : option == "--arrows"  ? knobs.arrows
                                                 : knobs.stones;
            field = static_cast<int>(knob);
        } else if (option == "--par") {
            if (i + 1 >= args.size())
                return usageError("generate: --par needs MIN or MIN-MAX");
            const std::string range = args[++i];
            int low = 0, high = MaxTurnCount;
            if (readNumberOrPair(range, '-', low, high) == 0)
                return usageError("generate: --par needs MIN or MIN-MAX");
            if (low < 1 || high < low || high > MaxTurnCount)
                return usageError("generate: --par needs 1 <= MIN <= MAX <= 999");
            minPar = low;
            maxPar = high;
        } else if (option == "--max-states") {
            long long states = 0;
            if (!number(1, 100'000'000, states))
                return usageError("generate: --max-states needs a number from 1 to 100000000");
            limits.maxStates = static_cast<size_t>(states);
        } else if (option == "--tries") {
            if (!number(1, 100'000'000, tries))
                return usageError("generate: --tries needs a number from 1");
        } else if (option == "-o" || option == "--output") {
            if (i + 1 >= args.size())
                return usageError("generate: -o needs a file name");
            output = args[++i];
        } else if (option == "--quiet") {
            quiet = true;
        } else {
            return usageError("generate: unknown argument " + option);
        }
    }
    if (const std::string fault = knobsFault(knobs); !fault.empty())
        return usageError("generate: " + fault);

    std::string text = "; Candidates from glissade-levels generate --seed " + std::to_string(seed) + " --blocks " +
                       std::to_string(knobs.blocks) + " --colours " + std::to_string(knobs.colours) + " --balls " +
                       std::to_string(knobs.balls) + " --arrows " + std::to_string(knobs.arrows) + " --stones " +
                       std::to_string(knobs.stones) + " --par " + std::to_string(minPar) + "-" +
                       std::to_string(maxPar) + "\n";
    const auto start = std::chrono::steady_clock::now();
    auto lastReport = start;
    long long kept = 0, tried = 0;
    LevelPack candidates;  // written as decompile writes a pack
    candidates.isText = true;
    for (; tried < tries && kept < count; ++tried) {
        const uint64_t candidateSeed = static_cast<uint64_t>(seed) * 1000003ull + static_cast<uint64_t>(tried);
        PackLevel level;
        level.cells = randomLevel(knobs, candidateSeed);
        if (structureFaults(level).empty()) {
            const SolveResult result = solveLevel(level.cells, limits);
            if (result.status == SolveStatus::Solved && result.par >= minPar && result.par <= maxPar) {
                ++kept;
                level.title = "Candidate " + std::to_string(kept);
                level.par = result.par;
                level.solution = result.moves;
                candidates.levels.push_back(level);
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (!quiet && now - lastReport >= std::chrono::seconds(1)) {
            lastReport = now;
            std::fprintf(stderr, "generate: %lld candidates tried, %lld of %lld kept, %.0f s\n", tried + 1, kept, count,
                         secondsSince(start));
        }
    }
    if (!quiet)
        std::fprintf(stderr, "generate: %lld candidates tried, %lld kept, %.1f s\n", tried, kept, secondsSince(start));

    std::vector<FormatError> errors;
    if (!candidates.levels.empty())
        text += "\n" + decompilePack(candidates, errors);
    if (output.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
    } else {
        std::string error;
        if (!replaceFileSafely(output, text, error)) {
            std::fprintf(stderr, "glissade-levels: %s\n", error.c_str());
            return ExitFailed;
        }
    }
    if (kept < count) {
        std::fprintf(stderr, "glissade-levels: generate: only %lld of %lld levels found in %lld tries\n", kept, count,
                     tried);
        return ExitFailed;
    }
    return ExitOk;
}
