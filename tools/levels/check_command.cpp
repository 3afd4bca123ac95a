// check: the faults of text and .lpk packs, level by level.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "levels/pack_check.h"
#include "levels/variants.h"
#include "options.h"

const char* const CheckHelp =
    "Usage: glissade-levels check PACK...\n"
    "\n"
    "Checks text or .lpk packs: every ball colour has enough blocks, no level is solved at its\n"
    "start, titles fit, and in text packs each Solution: replays to a solved board in exactly\n"
    "Par: turns. Across all the text packs given, every pair of variants (one level laid on the\n"
    "other by a shift, a turn or mirror and a renaming of colours, differing in at most 12 cells\n"
    "and a fifth of the larger level's) is a fault, named with both levels and the cells that\n"
    "differ, unless a Variant: line of one of the two declares it. Prints one line per pack and\n"
    "one for the variants, and each fault on standard error.\n";

namespace {

// The faults of one level, each printed with its place; returns how many.
int checkLevel(const std::string& path, const LevelPack& pack, size_t n)
{
    const PackLevel& level = pack.levels[n];
    std::vector<std::string> found = structureFaults(level);
    if (pack.isText) {
        const std::vector<std::string> more = solutionFaults(level);
        found.insert(found.end(), more.begin(), more.end());
    }
    for (const std::string& fault : found) {
        if (pack.isText)
            std::fprintf(stderr, "%s:%d: level %zu: %s\n", path.c_str(), level.firstLine, n + 1, fault.c_str());
        else
            std::fprintf(stderr, "%s: level %zu: %s\n", path.c_str(), n + 1, fault.c_str());
    }
    return static_cast<int>(found.size());
}

// Checks one pack and prints its line; returns its number of faults. A text pack that read
// cleanly is added to textPacks, for the search for variants.
int checkPack(const std::string& path, std::vector<LevelPack>& textPacks)
{
    const LoadedPack loaded = loadPack(path);
    int faults = static_cast<int>(loaded.errors.size());
    printFormatErrors(loaded.errors);
    // A pack that did not read cleanly is not checked further: its levels are only half known.
    const size_t checkedLevels = loaded.errors.empty() || !loaded.pack.isText ? loaded.pack.levels.size() : 0;
    for (size_t n = 0; n < checkedLevels; ++n)
        faults += checkLevel(path, loaded.pack, n);
    if (faults == 0)
        std::printf("%s: %zu level%s, no faults\n", path.c_str(), loaded.pack.levels.size(),
                    loaded.pack.levels.size() == 1 ? "" : "s");
    else
        std::printf("%s: %d fault%s\n", path.c_str(), faults, faults == 1 ? "" : "s");
    if (loaded.pack.isText && loaded.errors.empty())
        textPacks.push_back(loaded.pack);
    return faults;
}

std::string placeOfLevel(const LevelPack& pack, size_t index)
{
    const PackLevel& level = pack.levels[index];
    return pack.path + ":" + std::to_string(level.firstLine) + ": level " + std::to_string(index + 1) + " \"" +
           latin1ToUtf8(level.title) + "\"";
}

// Reports every pair of variants among the text packs' levels, and the faults of their Variant:
// lines; returns the number of faults (undeclared pairs and bad declarations). Binary packs carry
// no Variant: lines, and are the compiled form of text packs: they are left out.
int checkVariants(const std::vector<LevelPack>& packs)
{
    int faults = 0;
    for (const LevelPack& pack : packs)
        for (const std::string& fault : variantDeclarationFaults(pack)) {
            std::fprintf(stderr, "%s: %s\n", pack.path.c_str(), fault.c_str());
            ++faults;
        }
    int declared = 0;
    for (const PackVariantPair& pair : packVariantPairs(packs)) {
        const std::string both = placeOfLevel(packs[pair.first.pack], pair.first.level) + " and " +
                                 placeOfLevel(packs[pair.second.pack], pair.second.level);
        const std::string cells = std::to_string(pair.differingCells) + " cell" + (pair.differingCells == 1 ? "" : "s");
        if (pair.declared) {
            std::printf("%s: a declared teaching pair, %s differ\n", both.c_str(), cells.c_str());
            ++declared;
        } else {
            std::fprintf(stderr, "%s are variants: %s differ\n", both.c_str(), cells.c_str());
            ++faults;
        }
    }
    if (!packs.empty())
        std::printf("variants: %d undeclared pair%s, %d declared\n", faults, faults == 1 ? "" : "s", declared);
    return faults;
}

}  // namespace

int runCheck(const std::vector<std::string>& args)
{
    std::vector<std::string> packs;
    if (!readOptions("check", args, {}, &packs))
        return ExitUsage;
    if (packs.empty())
        return usageError("check", "no pack given");
    int status = ExitOk;
    std::vector<LevelPack> textPacks;
    for (const std::string& path : packs)
        if (checkPack(path, textPacks) > 0)
            status = ExitFailed;
    if (checkVariants(textPacks) > 0)
        status = ExitFailed;
    return status;
}
