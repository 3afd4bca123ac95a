// deepen: climbs towards deeper levels by local search, one climb per level.
#include <cstdio>
#include <vector>

#include "commands.h"
#include "levels/deepen.h"
#include "levels/variants.h"
#include "options.h"

const char* const DeepenHelp =
    "Usage: glissade-levels deepen [OPTIONS]\n"
    "\n"
    "Makes levels by local search. Each level starts as a random walled room with one ball for every\n"
    "block; then pieces are moved, added and taken away one at a time (stones, fixed blocks, arrows,\n"
    "blocks and balls), and a change is kept when the level stays clean and its least turn count\n"
    "rises, or stays the same with no more pieces. A clean level is solved within --max-states\n"
    "positions, has no structure fault, moves every block in its optimal solution, does not fall\n"
    "apart into two parts that never touch each other's blocks and are played one after the other,\n"
    "repeats few of its pushes (different pushes over pushes, its variety, at least --min-variety),\n"
    "and is no variant of a level already kept (or given with --avoid): laid on it by a shift, a\n"
    "turn or mirror and a renaming of colours, it differs in more than 12 cells or a fifth of them.\n"
    "Prints the levels as a text pack with Par: and Solution:; progress goes to standard error.\n"
    "The same options give the same levels, unless --seconds or --minutes cut the search short.\n"
    "\n"
    "Options:\n"
    "  --seed N          the random seed (default 1)\n"
    "  --count N         how many levels to make, one climb each (default 1)\n"
    "  --blocks N        most blocks in a level, 1 to 12 (default 6)\n"
    "  --min-blocks N    fewest blocks a change may leave (default: --blocks)\n"
    "  --colours N       block colours, 1 to 4 (default 3)\n"
    "  --room N|WxH      the room's inside, 3 to 13 cells each way (default 11)\n"
    "  --stones N        stones, --fixed N fixed blocks and --arrows N arrows in the first\n"
    "                    candidate (defaults 12, 1 and 2)\n"
    "  --iterations N    changes tried for each level (default 2000)\n"
    "  --seconds N       stop after N seconds in all (or --minutes N), keeping the best so far\n"
    "  --max-states N    positions the solver may store for one candidate (default 300000);\n"
    "                    a candidate that needs more is rejected\n"
    "  --min-variety F   the least variety of a clean level's optimal solution, 0 to 1 (default 0.5)\n"
    "  --checkpoint N    also keep the climb's level every N iterations, when its par rose\n"
    "  --avoid PACK      reject variants of the levels of PACK too\n"
    "  --title WORD      titles are WORD 1, WORD 2, ... (default Deep)\n"
    "  -o FILE           write the levels to FILE instead of standard output\n"
    "  --quiet           no progress messages on standard error\n";

namespace {

struct DeepenOptions {
    DeepenKnobs knobs;
    long long seed = 1, count = 1, seconds = 0, checkpoint = 0;
    std::string output;  // empty: standard output, once at the end
    std::string titlePrefix = "Deep";
    std::vector<std::string> avoid;
    bool quiet = false;
};

// A run so far: the levels it must not make again, its counts and the pack it has made.
// The climbs refuse variants of `avoided`: the levels of --avoid and those kept by earlier climbs.
// A climb's own checkpoints are not among them while it runs, or the climb could not move away
// from its last checkpoint; a checkpoint or a climb's end keeps a level only when it is no
// variant of a level kept before.
struct DeepenRun {
    const DeepenOptions& options;
    std::vector<Layer> avoided;
    std::vector<Layer> keptThisClimb;
    DeepenStats stats;
    LevelPack pack;
    int bestOverall = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// --minutes N is --seconds N*60: the last of the two given counts.
Option minutesOption(long long& seconds)
{
    constexpr long long Most = 10'000'000;
    return {"--minutes", "", true, wholeNumberExpected(1, Most), [&seconds](const std::string& text) {
                long long minutes = 0;
                if (!wholeNumber(text, 1, Most, minutes))
                    return false;
                seconds = minutes * 60;
                return true;
            }};
}

bool parseDeepen(const std::vector<std::string>& args, DeepenOptions& options)
{
    DeepenKnobs& knobs = options.knobs;
    const std::vector<Option> table = {
        seedOption(options.seed),
        numberOption("--count", 1, 10000, options.count),
        numberOption("--blocks", 0, 1000, knobs.blocks),
        numberOption("--min-blocks", 0, 1000, knobs.minBlocks),
        numberOption("--colours", 0, 1000, knobs.colours),
        pairOption("--room", "N or WxH", 'x', 3, 13, LoneNumber::Twice, knobs.width, knobs.height),
        numberOption("--stones", 0, 1000, knobs.stones),
        numberOption("--arrows", 0, 1000, knobs.arrows),
        numberOption("--fixed", 0, 1000, knobs.fixedBlocks),
        numberOption("--iterations", 0, 1'000'000'000, knobs.iterations),
        numberOption("--seconds", 1, 10'000'000, options.seconds),
        minutesOption(options.seconds),
        numberOption("--max-states", 1, 100'000'000, knobs.limits.maxStates),
        fractionOption("--min-variety", knobs.minVariety),
        numberOption("--checkpoint", 1, 1'000'000'000, options.checkpoint),
        textsOption("--avoid", "a pack", options.avoid),
        textOption("--title", "a word", options.titlePrefix),
        outputOption(options.output),
        quietOption(options.quiet),
    };
    if (!readOptions("deepen", args, table, nullptr))
        return false;
    if (const std::string fault = knobs.fault(); !fault.empty()) {
        usageError("deepen", fault);
        return false;
    }
    return true;
}

// The levels of the --avoid packs, as the search compares them; false when a pack did not read.
bool loadAvoided(const std::vector<std::string>& paths, std::vector<Layer>& avoided)
{
    for (const std::string& path : paths) {
        LoadedPack loaded;
        if (!loadCleanPack(path, loaded))
            return false;
        for (const PackLevel& level : loaded.pack.levels)
            avoided.push_back(level.cells);
    }
    return true;
}

// A fraction as the comment gives it to repeat the run: every digit that was read ("0.555").
std::string exactFraction(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// The pack so far after two comments: the options that repeat the run, and what it rejected.
std::string packText(const DeepenRun& run)
{
    const DeepenOptions& options = run.options;
    const DeepenKnobs& knobs = options.knobs;
    const int fewest = knobs.minBlocks > 0 ? knobs.minBlocks : knobs.blocks;
    std::string text = "; From glissade-levels deepen --seed " + std::to_string(options.seed) + " --count " +
                       std::to_string(options.count) + " --blocks " + std::to_string(knobs.blocks) +
                       " --min-blocks " + std::to_string(fewest) + " --colours " + std::to_string(knobs.colours) +
                       " --room " + std::to_string(knobs.width) + "x" + std::to_string(knobs.height) +
                       " --stones " + std::to_string(knobs.stones) + " --fixed " + std::to_string(knobs.fixedBlocks) +
                       " --arrows " + std::to_string(knobs.arrows) + " --iterations " +
                       std::to_string(knobs.iterations) + " --max-states " + std::to_string(knobs.limits.maxStates) +
                       " --min-variety " + exactFraction(knobs.minVariety) +
                       (options.checkpoint > 0 ? " --checkpoint " + std::to_string(options.checkpoint) : "") + "\n";
    text += "; candidates:";
    for (int v = 0; v < VerdictKinds; ++v)
        text += (v ? ", " : " ") + std::string(verdictName(static_cast<Verdict>(v))) + " " +
                std::to_string(run.stats.verdicts[static_cast<size_t>(v)]);
    text += "; clean but not deeper " + std::to_string(run.stats.notDeeper) + "\n\n";
    std::vector<FormatError> errors;
    return text + decompilePack(run.pack, errors);
}

// Keeps a level, unless it is a variant of one kept before (or of one to avoid). With -o the file
// is written again after every level, so that a long run stopped early keeps what it made; false
// when that write failed.
bool addLevel(DeepenRun& run, const Layer& cells, int par, const std::vector<PushMove>& moves)
{
    if (isVariantOfAny(cells, run.avoided) || isVariantOfAny(cells, run.keptThisClimb))
        return true;
    run.keptThisClimb.push_back(cells);
    run.bestOverall = std::max(run.bestOverall, par);
    PackLevel out;
    out.title = run.options.titlePrefix + " " + std::to_string(run.pack.levels.size() + 1);
    out.cells = cells;
    out.par = par;
    out.solution = moves;
    run.pack.levels.push_back(out);
    return run.options.output.empty() || writeOutput(run.options.output, packText(run));
}

// What the search calls after each change: progress on standard error, the checkpoints, and
// whether to stop (time is up, or keeping a checkpoint failed).
struct ClimbWatch {
    DeepenRun& run;
    long long n;  // the level's index in the run
    double lastReport = -10;
    int lastPar = -1;
    int checkpointPar = -1;
    bool writeFailed = false;

    bool operator()(const DeepenProgress& progress)
    {
        const DeepenOptions& options = run.options;
        const double elapsed = secondsSince(run.start);
        if (!options.quiet && (progress.bestPar != lastPar || elapsed - lastReport >= 5.0)) {
            lastReport = elapsed;
            lastPar = progress.bestPar;
            std::fprintf(stderr, "deepen: level %lld, iteration %lld, best par %d (all levels %d), %.1f s\n", n + 1,
                         progress.iteration, progress.bestPar, std::max(run.bestOverall, progress.bestPar), elapsed);
        }
        // A checkpoint keeps the climb's level so far when its par rose since the last one.
        if (options.checkpoint > 0 && progress.iteration > 0 && progress.iteration % options.checkpoint == 0 &&
            progress.bestPar > checkpointPar) {
            checkpointPar = progress.bestPar;
            writeFailed = writeFailed || !addLevel(run, *progress.bestCells, progress.bestPar, *progress.bestMoves);
        }
        return writeFailed || (options.seconds > 0 && elapsed >= static_cast<double>(options.seconds));
    }
};

// One climb, the n-th of the run; false when keeping its level (or a checkpoint) failed to write.
bool climbOne(DeepenRun& run, long long n)
{
    ClimbWatch watch{run, n};
    DeepLevel level;
    run.keptThisClimb.clear();
    if (!deepenLevel(run.options.knobs, levelSeed(run.options.seed, n), run.avoided, level, run.stats,
                     [&watch](const DeepenProgress& progress) { return watch(progress); })) {
        std::fprintf(stderr, "glissade-levels: deepen: level %lld: no clean first candidate in 200 tries\n", n + 1);
        return true;
    }
    if (watch.writeFailed)
        return false;
    // A level the last checkpoint kept already is a variant of it, and not kept twice.
    if (!addLevel(run, level.cells, level.par, level.moves))
        return false;
    run.avoided.insert(run.avoided.end(), run.keptThisClimb.begin(), run.keptThisClimb.end());
    if (!run.options.quiet)
        std::fprintf(stderr, "deepen: level %lld done: par %d, %.1f s\n", n + 1, level.par, secondsSince(run.start));
    return true;
}

// The whole pack once more at the end; a run to a file that made no level has failed.
int writeDeepened(const DeepenRun& run)
{
    const size_t made = run.pack.levels.size();
    if (!run.options.quiet)
        std::fprintf(stderr, "deepen: %zu level%s, best par %d, %.1f s\n", made, made == 1 ? "" : "s",
                     run.bestOverall, secondsSince(run.start));
    if (!writeOutput(run.options.output, packText(run)))
        return ExitFailed;
    return made == 0 && !run.options.output.empty() ? ExitFailed : ExitOk;
}

}  // namespace

int runDeepen(const std::vector<std::string>& args)
{
    DeepenOptions options;
    if (!parseDeepen(args, options))
        return ExitUsage;
    DeepenRun run{options, {}, {}, {}, {}, 0};
    run.pack.isText = true;
    if (!loadAvoided(options.avoid, run.avoided))
        return ExitFailed;
    run.start = std::chrono::steady_clock::now();
    for (long long n = 0; n < options.count; ++n) {
        if (options.seconds > 0 && secondsSince(run.start) >= static_cast<double>(options.seconds))
            break;
        if (!climbOne(run, n))
            return ExitFailed;
    }
    return writeDeepened(run);
}
