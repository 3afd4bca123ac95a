// generate: random candidate levels kept when the solver finds their par in a range.
#include <cstdio>

#include "commands.h"
#include "core/rule.h"
#include "levels/generator.h"
#include "levels/pack_check.h"
#include "levels/solver.h"
#include "options.h"

// Draws random candidate levels, solves them and writes those whose par falls in the asked range
// as a text pack. Control runs in one line: parseGenerate fills a GenerateOptions, generateLevels
// reads it and returns a Generated, and writeGenerated turns both into the output and the exit
// status. A candidate is named by its index in the run, which is mixed with the seed, so the draw
// does not depend on what was kept before it. Wrong arguments end the run before a candidate is
// made.
const char* const GenerateHelp =
    "Usage: glissade-levels generate [OPTIONS]\n"
    "\n"
    "Makes random candidate levels, solves each, and prints those whose least turn count lies in\n"
    "the asked range as a text pack (with Par: and Solution:), as raw material for design.\n"
    "The same options give the same levels.\n"
    "\n"
    "Options:\n"
    "  --seed N          the random seed (default 1)\n"
    "  --count N         how many levels to keep (default 5)\n"
    "  --blocks N        blocks per level, 1 to 12 (default 4)\n"
    "  --colours N       block colours, 1 to 4 (default 2)\n"
    "  --balls N         balls per level, at most the blocks (default: as many as colours)\n"
    "  --arrows N        arrow cells per level (default 2)\n"
    "  --stones N        stones scattered inside the walled board (default 30)\n"
    "  --par MIN[-MAX]   keep levels whose least turn count is in this range (default 6-99)\n"
    "  --max-states N    positions searched per candidate before it is dropped (default 200000)\n"
    "  --tries N         give up after N candidates (default 100000)\n"
    "  -o FILE           write the levels to FILE instead of standard output\n"
    "  --quiet           no progress messages on standard error\n";

namespace {

// The option table built in parseGenerate writes straight into these fields, so a default stands
// when its option is absent.
struct GenerateOptions {
    GeneratorKnobs knobs;
    long long seed = 1, count = 5, tries = 100000;
    int minPar = 6, maxPar = 99;
    SolverLimits limits;
    std::string output;  // empty: standard output
    bool quiet = false;
};

// candidates holds just the levels that passed, while tried counts those drawn, kept or not.
struct Generated {
    LevelPack candidates;
    long long tried = 0;
};

bool parseGenerate(const std::vector<std::string>& args, GenerateOptions& options)
{
    // Set before the arguments are read, so that a given --max-states replaces it.
    options.limits.maxStates = 200000;
    GeneratorKnobs& knobs = options.knobs;
    // The wide 0 to 1000 bounds settle little more than that the text is a number; knobsFault
    // below judges the knobs together. A lone "--par 8" sets minPar to 8 and maxPar to
    // MaxTurnCount, not to the default 99.
    const std::vector<Option> table = {
        seedOption(options.seed),
        numberOption("--count", 1, 10000, options.count),
        numberOption("--blocks", 0, 1000, knobs.blocks),
        numberOption("--colours", 0, 1000, knobs.colours),
        numberOption("--balls", 0, 1000, knobs.balls),
        numberOption("--arrows", 0, 1000, knobs.arrows),
        numberOption("--stones", 0, 1000, knobs.stones),
        pairOption("--par", "MIN or MIN-MAX", '-', 1, MaxTurnCount, LoneNumber::UpToHighest, options.minPar,
                   options.maxPar),
        numberOption("--max-states", 1, 100'000'000, options.limits.maxStates),
        numberOption("--tries", 1, 100'000'000, options.tries),
        outputOption(options.output),
        quietOption(options.quiet),
    };
    // nullptr for the positionals makes a stray word an error, since this command takes no pack.
    if (!readOptions("generate", args, table, nullptr))
        return false;
    // The option reader checks both ends against the bounds but not against each other: "--par
    // 12-8" reads well and is refused here.
    if (options.maxPar < options.minPar) {
        usageError("generate", "--par needs MIN <= MAX");
        return false;
    }
    if (const std::string fault = knobsFault(knobs); !fault.empty()) {
        usageError("generate", fault);
        return false;
    }
    return true;
}

// Tries candidates until enough are kept or the tries run out, with progress every second.
Generated generateLevels(const GenerateOptions& options)
{
    Generated out;
    out.candidates.isText = true;  // written as decompile writes a pack
    std::vector<PackLevel>& kept = out.candidates.levels;
    const auto start = std::chrono::steady_clock::now();
    auto lastReport = start;
    // tried doubles as the candidate's index from 0, so it must also advance for rejected
    // candidates, or the same level would be drawn again without end.
    for (; out.tried < options.tries && static_cast<long long>(kept.size()) < options.count; ++out.tried) {
        PackLevel level;
        level.cells = randomLevel(options.knobs, levelSeed(options.seed, out.tried));
        // The structure check comes first so that a malformed board costs no search.
        if (structureFaults(level).empty()) {
            const SolveResult result = solveLevel(level.cells, options.limits);
            // Both ends count: with --par 6-8 a par of 8 is kept and 9 is dropped. Candidates
            // found unsolvable or stopped by the state limit are dropped too.
            if (result.status == SolveStatus::Solved && result.par >= options.minPar && result.par <= options.maxPar) {
                // Numbered by what is kept, not by tries: if the first fit is the 40th candidate,
                // it is still "Candidate 1".
                level.title = "Candidate " + std::to_string(kept.size() + 1);
                level.par = result.par;
                level.solution = result.moves;
                kept.push_back(level);
            }
        }
        // The clock is read between candidates, so one long search delays the next report.
        const auto now = std::chrono::steady_clock::now();
        if (!options.quiet && now - lastReport >= std::chrono::seconds(1)) {
            lastReport = now;
            std::fprintf(stderr, "generate: %s tried, %zu of %lld kept, %.0f s\n",
                         countOf(out.tried + 1, "candidate").c_str(), kept.size(), options.count, secondsSince(start));
        }
    }
    // Here tried is already the full count; the report inside the loop adds 1 because the loop's
    // own increment has not run yet.
    if (!options.quiet)
        std::fprintf(stderr, "generate: %s tried, %zu kept, %.1f s\n", countOf(out.tried, "candidate").c_str(),
                     kept.size(), secondsSince(start));
    return out;
}

// The kept levels as a text pack after a comment with the options that make them again.
int writeGenerated(const GenerateOptions& options, const Generated& generated)
{
    const GeneratorKnobs& knobs = options.knobs;
    std::string text = "; Candidates from glissade-levels generate --seed " + std::to_string(options.seed) +
                       " --blocks " + std::to_string(knobs.blocks) + " --colours " + std::to_string(knobs.colours) +
                       " --balls " + std::to_string(knobs.balls) + " --arrows " + std::to_string(knobs.arrows) +
                       " --stones " + std::to_string(knobs.stones) + " --par " + std::to_string(options.minPar) +
                       "-" + std::to_string(options.maxPar) + "\n";
    std::vector<FormatError> errors;
    if (!generated.candidates.levels.empty())
        text += "\n" + decompilePack(generated.candidates, errors);
    // Written before the count is checked, so a run that falls short still delivers the levels it
    // found.
    if (!writeOutput(options.output, text))
        return ExitFailed;
    const long long kept = static_cast<long long>(generated.candidates.levels.size());
    // With --count 5 and 3 levels found when the tries run out, the 3 are in the output and the
    // exit status is 1.
    if (kept < options.count) {
        std::fprintf(stderr, "glissade-levels: generate: only %lld of %lld levels found in %lld tries\n", kept,
                     options.count, generated.tried);
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace

int runGenerate(const std::vector<std::string>& args)
{
    GenerateOptions options;
    if (!parseGenerate(args, options))
        return ExitUsage;
    return writeGenerated(options, generateLevels(options));
}
