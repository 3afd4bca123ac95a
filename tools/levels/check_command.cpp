// check: the faults of text and .lpk packs, level by level, with the solver's proof of each par.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "levels/pack_check.h"
#include "levels/variants.h"
#include "options.h"

// Checks packs level by level, then compares the levels of all the text packs with each other.
// runCheck puts each path through checkPack, which gathers the cleanly read text packs in one list
// for a single checkVariants at the end. Within a pack, checkLevels calls checkLevel for each
// level, and the results add up in one shared PackVerdict. checkLevels and checkVariants lie
// outside the unnamed namespace because compile applies them too. Any fault count above zero turns
// into ExitFailed, while warnings are only counted and printed.
const char* const CheckHelp =
    "Usage: glissade-levels check PACK... [--max-states N] [--max-memory MIB] [--quiet]\n"
    "\n"
    "Checks text or .lpk packs: every ball colour has enough blocks, no level is solved at its\n"
    "start, titles fit, and in text packs each Solution: replays to a solved board in exactly\n"
    "Par: turns. The solver then searches every level: one that no pushes solve is a fault (the\n"
    "game would be stuck there), and so is a Par: that is not the least number of turns. A level\n"
    "the solver cannot settle within its limits is a warning: raise --max-states to settle it.\n"
    "Across all the text packs given, every pair of variants (one level laid on the other by a\n"
    "shift, a turn or mirror and a renaming of colours, differing in at most 12 cells and a fifth\n"
    "of the larger level's) is a fault, named with both levels and the cells that differ, unless\n"
    "a Variant: line of one of the two declares it. Prints one line per pack and one for the\n"
    "variants, and each fault and warning on standard error. Exits with status 1 on any fault;\n"
    "warnings alone leave it 0.\n"
    "\n"
    "Options:\n"
    "  --max-states N    positions the solver may store for a level (default 5000000)\n"
    "  --max-memory MIB  mebibytes the solver may use for a level (default 2048)\n"
    "  --quiet           no progress messages on standard error\n";

namespace {

struct CheckOptions {
    std::vector<std::string> packs;
    LimitOptions limits;
    bool quiet = false;
};

bool parseCheck(const std::vector<std::string>& args, CheckOptions& options)
{
    // The rows are tied to fields of options, so readOptions fills it while it goes through the
    // arguments, and whatever is not an option lands in options.packs.
    std::vector<Option> table = limitOptions(options.limits);
    table.push_back(quietOption(options.quiet));
    if (!readOptions("check", args, table, &options.packs))
        return false;
    if (options.packs.empty()) {
        usageError("check", "no pack given");
        return false;
    }
    return true;
}

// "levels/lessons.txt:12: level 3" in a text pack, "kubrill/lessons.lpk: level 3" in a level pack file.
std::string levelPlace(const LevelPack& pack, size_t n)
{
    const std::string line = pack.isText ? ":" + std::to_string(pack.levels[n].firstLine) : "";
    // n counts from 0 in the code and from 1 in messages, so index 2 prints as "level 3".
    return pack.path + line + ": level " + std::to_string(n + 1);
}

// Why the solver left a level unknown, naming the option that moves the limit.
std::string unsettledWarning(const LevelProof& proof, const SolverLimits& limits)
{
    // The proof does not say which limit stopped it, so the stored count decides: 1,200,000
    // positions under a limit of 5,000,000 is put down to memory, and 5,000,000 to --max-states.
    const std::string limit =
        proof.statesStored >= limits.maxStates
            ? "its limit of " + countOf(static_cast<long long>(limits.maxStates), "position") + " (--max-states)"
            : "its memory limit (--max-memory) after " +
                  countOf(static_cast<long long>(proof.statesStored), "position");
    return "the solver reached " + limit +
           " before it settled the level: it may be unsolvable, and no par is proven for it; raise --max-states "
           "to settle it";
}

// The faults and warnings of level n, printed with its place.
void checkLevel(const LevelPack& pack, size_t n, const CheckOptions& options, PackVerdict& verdict)
{
    const PackLevel& level = pack.levels[n];
    std::vector<std::string> faults = structureFaults(level);
    // Taken before the solution faults are added: the solver runs only on a board without
    // structure faults, but a wrong Solution: does not keep the level from being searched.
    const bool boardIsSound = faults.empty();
    if (pack.isText) {
        const std::vector<std::string> more = solutionFaults(level);
        faults.insert(faults.end(), more.begin(), more.end());
    }
    std::vector<std::string> warnings;
    if (boardIsSound) {
        const SolverLimits limits = options.limits.limits();
        // The clock is read anew for each level, so the seconds in the progress lines count from
        // the start of this search and not of the whole run.
        const LevelProof proof =
            proveLevel(level, limits, searchProgress(n, std::chrono::steady_clock::now(), options.quiet));
        faults.insert(faults.end(), proof.faults.begin(), proof.faults.end());
        if (proof.status == SolveStatus::Unknown)
            warnings.push_back(unsettledWarning(proof, limits));
        // Needs pars to hold a slot for n already, which checkLevels sees to. A level with a
        // structure fault never gets here and keeps its 0.
        verdict.pars[n] = proof.provenPar;
    }
    const std::string place = levelPlace(pack, n);
    for (const std::string& fault : faults)
        std::fprintf(stderr, "%s: %s\n", place.c_str(), fault.c_str());
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "%s: warning: %s\n", place.c_str(), warning.c_str());
    // Added and not assigned, since the same verdict goes through all levels of the pack.
    verdict.faults += static_cast<int>(faults.size());
    verdict.warnings += static_cast<int>(warnings.size());
}

// Checks one pack and prints its line; returns its number of faults. A text pack that read
// cleanly is added to textPacks, for the search for variants.
int checkPack(const std::string& path, const CheckOptions& options, std::vector<LevelPack>& textPacks)
{
    const LoadedPack loaded = loadPack(path);
    printFormatErrors(loaded.errors);
    // Stays empty for a text pack with format errors, whose fault count is then the number of
    // those errors alone.
    PackVerdict verdict;
    // A pack that did not read cleanly is not checked further: its levels are only half known.
    if (loaded.errors.empty() || !loaded.pack.isText)
        verdict = checkLevels(loaded.pack, options.limits, options.quiet);
    // Format errors count as faults too, so a pack that has them can never print "no faults".
    verdict.faults += static_cast<int>(loaded.errors.size());
    const std::string warnings =
        verdict.warnings > 0 ? ", " + countOf(verdict.warnings, "warning") : std::string();
    if (verdict.faults == 0)
        std::printf("%s: %s, no faults%s\n", path.c_str(),
                    countOf(static_cast<long long>(loaded.pack.levels.size()), "level").c_str(), warnings.c_str());
    else
        std::printf("%s: %s%s\n", path.c_str(), countOf(verdict.faults, "fault").c_str(), warnings.c_str());
    // Faults found in the levels do not keep a pack out of the variant search; only format errors
    // do. loaded is const, so textPacks gets its own copy, which outlives this call.
    if (loaded.pack.isText && loaded.errors.empty())
        textPacks.push_back(loaded.pack);
    return verdict.faults;
}

// A variant message names two levels, perhaps of different packs, so each gets its title beside
// its place.
std::string placeOfLevel(const LevelPack& pack, size_t index)
{
    return levelPlace(pack, index) + " \"" + latin1ToUtf8(pack.levels[index].title) + "\"";
}

}  // namespace

PackVerdict checkLevels(const LevelPack& pack, const LimitOptions& limits, bool quiet)
{
    // checkLevel takes a CheckOptions, so one is built from the two settings that matter here; its
    // list of packs stays empty and is not read.
    CheckOptions options;
    options.limits = limits;
    options.quiet = quiet;
    PackVerdict verdict;
    // Sized before the loop because checkLevel writes pars[n] by index. The 0 stands for no proven
    // par and remains wherever the solver did not run.
    verdict.pars.assign(pack.levels.size(), 0);
    for (size_t n = 0; n < pack.levels.size(); ++n)
        checkLevel(pack, n, options, verdict);
    return verdict;
}

// Binary packs carry no Variant: lines, and are the compiled form of text packs: they are left out.
int checkVariants(const std::vector<LevelPack>& packs, bool listDeclared)
{
    int faults = 0;
    // Faulty Variant: lines are counted before the pairs, and in the same total, so they alone are
    // enough to fail check or compile.
    for (const LevelPack& pack : packs)
        for (const std::string& fault : variantDeclarationFaults(pack)) {
            std::fprintf(stderr, "%s: %s\n", pack.path.c_str(), fault.c_str());
            ++faults;
        }
    int declared = 0;
    // A pair holds indices into packs and into the levels of that pack, so the names must be
    // looked up in the same list that was searched.
    for (const PackVariantPair& pair : packVariantPairs(packs)) {
        const std::string both = placeOfLevel(packs[pair.first.pack], pair.first.level) + " and " +
                                 placeOfLevel(packs[pair.second.pack], pair.second.level);
        const std::string cells =
            countOf(pair.differingCells, "cell") + (pair.differingCells == 1 ? " differs" : " differ");
        // A declared pair is never a fault. It is counted even when it is not listed, but the
        // count is only used in the summary line.
        if (pair.declared) {
            if (listDeclared)
                std::printf("%s: a declared teaching pair, %s\n", both.c_str(), cells.c_str());
            ++declared;
        } else {
            std::fprintf(stderr, "%s are variants: %s\n", both.c_str(), cells.c_str());
            ++faults;
        }
    }
    // When no text pack read cleanly, nothing was compared and the line is left out.
    if (listDeclared && !packs.empty())
        std::printf("variants: %s, %d declared\n", countOf(faults, "undeclared pair").c_str(), declared);
    return faults;
}

int runCheck(const std::vector<std::string>& args)
{
    CheckOptions options;
    if (!parseCheck(args, options))
        return ExitUsage;
    int status = ExitOk;
    std::vector<LevelPack> textPacks;
    // A pack with faults does not end the loop, so one run reports on every pack given.
    for (const std::string& path : options.packs)
        if (checkPack(path, options, textPacks) > 0)
            status = ExitFailed;
    // Runs once, after all packs are loaded, since the two levels of a pair may lie in different
    // files.
    if (checkVariants(textPacks, true) > 0)
        status = ExitFailed;
    return status;
}
