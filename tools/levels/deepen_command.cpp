// deepen: the command of glissade-levels that climbs towards deeper levels by local search.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands.h"
#include "data/files.h"
#include "levels/deepen.h"
#include "levels/pack_text.h"
#include "levels/variants.h"

namespace {

int usageError(const std::string& message)
{
    std::fprintf(stderr, "glissade-levels: deepen: %s (try glissade-levels help deepen)\n", message.c_str());
    return ExitUsage;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int runDeepen(const std::vector<std::string>& args)
{
    DeepenKnobs knobs;
    long long seed = 1, count = 1, seconds = 0, checkpoint = 0;
    std::string output, titlePrefix = "Deep";
    std::vector<std::string> avoid;
    bool quiet = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--quiet") {
            quiet = true;
            continue;
        }
        if (i + 1 >= args.size())
            return usageError(option.rfind("--", 0) == 0 || option == "-o" ? option + " needs a value"
                                                                           : "unknown argument " + option);
        const std::string& text = args[++i];
        long long value = 0;
        auto number = [&](long long low, long long high) { return wholeNumber(text, low, high, value); };
        if (option == "--seed") {
            if (!number(0, INT64_MAX))
                return usageError("--seed needs a whole number from 0");
            seed = value;
        } else if (option == "--count") {
            if (!number(1, 10000))
                return usageError("--count needs a number from 1 to 10000");
            count = value;
        } else if (option == "--blocks" || option == "--min-blocks" || option == "--colours" || option == "--stones" ||
                   option == "--arrows" || option == "--fixed") {
            if (!number(0, 1000))
                return usageError(option + " needs a whole number");
            int& field = option == "--blocks"       ? knobs.blocks
                         : option == "--min-blocks" ? knobs.minBlocks
                         : option == "--colours"    ? knobs.colours
                         : option == "--stones"     ? knobs.stones
                         : option == "--arrows"     ? knobs.arrows
                                                    : knobs.fixedBlocks;
            field = static_cast<int>(value);
        } else if (option == "--room") {
            int width = 0, height = 0;
            const int numbers = readNumberOrPair(text, 'x', width, height);
            if (numbers == 0)
                return usageError("--room needs N or WxH");
            if (numbers == 1)
                height = width;
            knobs.width = width;
            knobs.height = height;
        } else if (option == "--iterations") {
            if (!number(0, 1'000'000'000))
                return usageError("--iterations needs a number from 0");
            knobs.iterations = value;
        } else if (option == "--seconds" || option == "--minutes") {
            if (!number(1, 10'000'000))
                return usageError(option + " needs a number from 1");
            seconds = option == "--minutes" ? value * 60 : value;
        } else if (option == "--checkpoint") {
            if (!number(1, 1'000'000'000))
                return usageError("--checkpoint needs a number of iterations from 1");
            checkpoint = value;
        } else if (option == "--min-variety") {
            if (!readFraction(text, knobs.minVariety))
                return usageError("--min-variety needs a number from 0 to 1, such as 0.5");
        } else if (option == "--max-states") {
            if (!number(1, 100'000'000))
                return usageError("--max-states needs a number from 1 to 100000000");
            knobs.limits.maxStates = static_cast<size_t>(value);
        } else if (option == "--avoid") {
            avoid.push_back(text);
        } else if (option == "--title") {
            titlePrefix = text;
        } else if (option == "-o" || option == "--output") {
            output = text;
        } else {
            return usageError("unknown argument " + option);
        }
    }
    if (const std::string fault = knobs.fault(); !fault.empty())
        return usageError(fault);

    // Levels whose variants the climbs refuse: those of --avoid, and every level kept by an earlier
    // climb. A climb's own checkpoints are not among them while it runs, or the climb could not move
    // away from its last checkpoint; a checkpoint or a climb's end keeps a level only when it is no
    // variant of a level kept before.
    std::vector<Layer> avoided;
    std::vector<Layer> keptThisClimb;
    for (const std::string& path : avoid) {
        const LoadedPack loaded = loadPack(path);
        if (!loaded.errors.empty()) {
            for (const FormatError& error : loaded.errors)
                std::fprintf(stderr, "%s\n", describeError(error).c_str());
            return ExitFailed;
        }
        for (const PackLevel& level : loaded.pack.levels)
            avoided.push_back(level.cells);
    }

    const auto start = std::chrono::steady_clock::now();
    DeepenStats stats;
    LevelPack pack;
    pack.isText = true;
    int bestOverall = 0;
    // The pack so far with the search's counts; written after every level, so that a long run
    // stopped early keeps what it made.
    auto packText = [&]() {
        const int fewest = knobs.minBlocks > 0 ? knobs.minBlocks : knobs.blocks;
        std::string text = "; From glissade-levels deepen --seed " + std::to_string(seed) + " --count " +
                           std::to_string(count) + " --blocks " + std::to_string(knobs.blocks) + " --min-blocks " +
                           std::to_string(fewest) + " --colours " + std::to_string(knobs.colours) + " --room " +
                           std::to_string(knobs.width) + "x" + std::to_string(knobs.height) + " --stones " +
                           std::to_string(knobs.stones) + " --fixed " + std::to_string(knobs.fixedBlocks) +
                           " --arrows " + std::to_string(knobs.arrows) + " --iterations " +
                           std::to_string(knobs.iterations) + " --max-states " +
                           std::to_string(knobs.limits.maxStates) + " --min-variety " +
                           formatVariety(knobs.minVariety) +
                           (checkpoint > 0 ? " --checkpoint " + std::to_string(checkpoint) : "") + "\n";
        text += "; candidates:";
        for (int v = 0; v < VerdictKinds; ++v)
            text += (v ? ", " : " ") + std::string(verdictName(static_cast<Verdict>(v))) + " " +
                    std::to_string(stats.verdicts[static_cast<size_t>(v)]);
        text += "; clean but not deeper " + std::to_string(stats.notDeeper) + "\n\n";
        std::vector<FormatError> errors;
        text += decompilePack(pack, errors);
        return text;
    };
    auto writeOut = [&](const std::string& text) {
        std::string error;
        if (replaceFileSafely(output, text, error))
            return true;
        std::fprintf(stderr, "glissade-levels: %s\n", error.c_str());
        return false;
    };
    auto addLevel = [&](const Layer& cells, int par, const std::vector<PushMove>& moves) {
        if (isVariantOfAny(cells, avoided) || isVariantOfAny(cells, keptThisClimb))
            return true;
        keptThisClimb.push_back(cells);
        bestOverall = std::max(bestOverall, par);
        PackLevel out;
        out.title = titlePrefix + " " + std::to_string(pack.levels.size() + 1);
        out.cells = cells;
        out.par = par;
        out.solution = moves;
        pack.levels.push_back(out);
        return output.empty() || writeOut(packText());
    };
    for (long long n = 0; n < count; ++n) {
        if (seconds > 0 && secondsSince(start) >= static_cast<double>(seconds))
            break;
        double lastReport = -10;
        int lastPar = -1;
        int checkpointPar = -1;
        bool writeFailed = false;
        auto stop = [&](const DeepenProgress& progress) {
            const double elapsed = secondsSince(start);
            if (!quiet && (progress.bestPar != lastPar || elapsed - lastReport >= 5.0)) {
                lastReport = elapsed;
                lastPar = progress.bestPar;
                std::fprintf(stderr, "deepen: level %lld, iteration %lld, best par %d (all levels %d), %.1f s\n", n + 1,
                             progress.iteration, progress.bestPar, std::max(bestOverall, progress.bestPar), elapsed);
            }
            // A checkpoint keeps the climb's level so far when its par rose since the last one.
            if (checkpoint > 0 && progress.iteration > 0 && progress.iteration % checkpoint == 0 &&
                progress.bestPar > checkpointPar) {
                checkpointPar = progress.bestPar;
                writeFailed = writeFailed || !addLevel(*progress.bestCells, progress.bestPar, *progress.bestMoves);
            }
            return writeFailed || (seconds > 0 && elapsed >= static_cast<double>(seconds));
        };
        const uint64_t levelSeed = static_cast<uint64_t>(seed) * 1000003ull + static_cast<uint64_t>(n);
        DeepLevel level;
        keptThisClimb.clear();
        const bool climbed = deepenLevel(knobs, levelSeed, avoided, level, stats, stop);
        if (!climbed) {
            std::fprintf(stderr, "glissade-levels: deepen: level %lld: no clean first candidate in 200 tries\n", n + 1);
            continue;
        }
        if (writeFailed)
            return ExitFailed;
        if (!addLevel(level.cells, level.par, level.moves))
            return ExitFailed;
        avoided.insert(avoided.end(), keptThisClimb.begin(), keptThisClimb.end());
        if (!quiet)
            std::fprintf(stderr, "deepen: level %lld done: par %d, %.1f s\n", n + 1, level.par, secondsSince(start));
    }

    const std::string text = packText();
    if (!quiet)
        std::fprintf(stderr, "deepen: %zu level%s, best par %d, %.1f s\n", pack.levels.size(),
                     pack.levels.size() == 1 ? "" : "s", bestOverall, secondsSince(start));
    if (output.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? ExitOk : ExitFailed;
    }
    if (!writeOut(text))
        return ExitFailed;
    return pack.levels.empty() ? ExitFailed : ExitOk;
}
