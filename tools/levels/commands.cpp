// The table of glissade-levels commands, and the helpers their files share.
#include "commands.h"

#include <cstdint>
#include <cstdio>

#include "data/files.h"

// Ties each command name to its help text and run function, and holds the helpers those functions
// call. The loading helpers print what went wrong themselves and return false, so a caller only
// has to pick its exit status. The limit helpers work in two steps: limitOptions gives the table
// rows that fill a LimitOptions, and limits() turns the result into what the solver takes.
const std::vector<Command> Commands = {
    {"compile", "compile PACK.txt [OPTIONS]",
     "turn a text pack that check passes into the level pack file the\n"
     "game reads (default: the same name ending in .lpk), and write the\n"
     "proven pars beside it (the same name ending in .par)",
     CompileHelp, runCompile},
    {"decompile", "decompile PACK.lpk [-o FILE]", "write a level pack file as text (default: standard output)",
     DecompileHelp, runDecompile},
    {"check", "check PACK... [OPTIONS]",
     "check text or .lpk packs: every ball colour has enough blocks,\n"
     "no level is solved at its start, titles fit, and in text packs\n"
     "each Solution: replays to a solved board in exactly Par: turns;\n"
     "the solver proves every level solvable and each Par: the least;\n"
     "across the text packs, every pair of variants that no Variant:\n"
     "line declares is a fault (both levels, the cells that differ)",
     CheckHelp, runCheck},
    {"solve", "solve PACK [OPTIONS]", "find the least turns for each level and one solution", SolveHelp, runSolve},
    {"generate", "generate [OPTIONS]", "make candidate levels checked by the solver, as text", GenerateHelp,
     runGenerate},
    {"deepen", "deepen [OPTIONS]", "climb towards deeper levels by changing rooms a piece at a time", DeepenHelp,
     runDeepen},
};

// Seed 1 gives 1000003, 1000004 and so on, and seed 2 starts at 2000006, so neighbouring seeds
// stay apart while n is below 1000003. The arithmetic is unsigned, so a large seed wraps instead
// of overflowing.
uint64_t levelSeed(long long seed, long long n)
{
    return static_cast<uint64_t>(seed) * 1000003ull + static_cast<uint64_t>(n);
}

void printFormatErrors(const std::vector<FormatError>& errors)
{
    for (const FormatError& error : errors)
        std::fprintf(stderr, "%s\n", describeError(error).c_str());
}

bool loadCleanPack(const std::string& path, LoadedPack& loaded)
{
    // loaded is filled in either case, so after false it may hold a partly read pack.
    loaded = loadPack(path);
    printFormatErrors(loaded.errors);
    return loaded.errors.empty();
}

bool onePack(const std::string& command, const std::vector<std::string>& packs, std::string& path)
{
    if (packs.size() != 1) {
        usageError(command, packs.empty() ? "no pack given" : "more than one pack given");
        return false;
    }
    path = packs.front();
    return true;
}

bool writeOutput(const std::string& path, const std::string& text)
{
    if (path.empty()) {
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        // fflush stands first so that it runs even after a short write; buffered output may fail
        // only there. Empty text counts as written, 0 of 0 bytes.
        if (std::fflush(stdout) == 0 && written)
            return true;
        std::fprintf(stderr, "glissade-levels: could not write to standard output\n");
        return false;
    }
    std::string error;
    if (replaceFileSafely(path, text, error))
        return true;
    std::fprintf(stderr, "glissade-levels: %s\n", error.c_str());
    return false;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

SolverLimits LimitOptions::limits() const
{
    // Starts from the solver's defaults, so 0 mebibytes leaves its memory limit alone. With a
    // 32-bit size_t, SIZE_MAX >> 20 is 4095: 4095 is still shifted, and 4096 becomes SIZE_MAX.
    SolverLimits limits;
    limits.maxStates = maxStates;
    // More than the address space holds is no limit; on a 32-bit build the shift would wrap.
    if (mebibytes > 0)
        limits.maxMemoryBytes = static_cast<unsigned long long>(mebibytes) > (SIZE_MAX >> 20)
                                    ? SIZE_MAX
                                    : static_cast<size_t>(mebibytes) << 20;
    return limits;
}

// The rows write into the given object, so it must live until the options are read.
std::vector<Option> limitOptions(LimitOptions& into)
{
    return {
        numberOption("--max-states", 1, 4'000'000'000LL, into.maxStates),
        numberOption("--max-memory", 1, 1'000'000, into.mebibytes),
    };
}

ProgressReport searchProgress(size_t n, std::chrono::steady_clock::time_point start, bool quiet)
{
    if (quiet)
        return {};
    // n and start are captured by value because the solver calls this after searchProgress has
    // returned.
    return [n, start](const SolveProgress& progress) {
        std::fprintf(stderr, "level %zu: %s, %zu expanded, at least %s, %.0f s\n", n + 1,
                     countOf(static_cast<long long>(progress.statesStored), "position").c_str(),
                     progress.statesExpanded, countOf(progress.costBound, "turn").c_str(), secondsSince(start));
    };
}
