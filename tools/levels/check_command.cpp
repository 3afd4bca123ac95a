// check: the faults of text and .lpk packs, level by level.
#include <cstdio>

#include "commands.h"
#include "levels/pack_check.h"
#include "options.h"

const char* const CheckHelp =
    "Usage: glissade-levels check PACK...\n"
    "\n"
    "Checks text or .lpk packs: every ball colour has enough blocks, no level is solved at its\n"
    "start, titles fit, and in text packs each Solution: replays to a solved board in exactly\n"
    "Par: turns. Prints one line per pack, and each fault on standard error.\n";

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

// Checks one pack and prints its line; returns its number of faults.
int checkPack(const std::string& path)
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
    for (const std::string& path : packs)
        if (checkPack(path) > 0)
            status = ExitFailed;
    return status;
}
