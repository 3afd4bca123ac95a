// compile: turns a text pack into the level pack file the game reads and the par file beside it,
// refusing a pack that check faults.
#include <cstdio>

#include "commands.h"
#include "data/files.h"
#include "data/pars.h"
#include "options.h"

// Compiles one text pack into two files, and only when the pack has no fault. parseCompile settles
// the three file names, loadCleanPack reads the input, and packFaults runs the same checks as the
// check command while collecting the proven pars. Only then does runCompile write, first the level
// pack file and then the par file, so that new pars never stand beside an old pack.
const char* const CompileHelp =
    "Usage: glissade-levels compile PACK.txt [-o PACK.lpk] [--pars FILE] [--max-states N] [--max-memory MIB]\n"
    "                               [--quiet]\n"
    "\n"
    "Turns a text pack into the level pack file the game reads, and writes the pack's par file\n"
    "beside it: the par of each level whose Par: line the solver proves the least, 0 (no par\n"
    "shown) for a level without Par: or one the solver cannot settle. The pack is checked as\n"
    "check checks it (structure, stored solutions, variants within the pack, and with the solver\n"
    "that every level can be solved and its Par: is the least): nothing is written when it has a\n"
    "fault, and each fault is named on standard error with its level. A level the solver cannot\n"
    "settle is a warning, as in check.\n"
    "\n"
    "Options:\n"
    "  -o FILE           the level pack file to write (default: PACK with .lpk in place of its ending)\n"
    "  --pars FILE       the par file to write (default: the level pack file with .par in place of .lpk)\n"
    "  --max-states N    positions the solver may store for a level (default 5000000)\n"
    "  --max-memory MIB  mebibytes the solver may use for a level (default 2048)\n"
    "  --quiet           no progress messages on standard error\n";

namespace {

// output and pars are empty until parseCompile puts the default names in, so code after it can
// count on both.
struct CompileOptions {
    std::string input;
    std::string output;
    std::string pars;
    LimitOptions limits;
    bool quiet = false;
};

std::string withExtension(const std::string& path, const std::string& extension)
{
    // A dot counts as the start of an ending only after the last slash: "a/lessons.txt" gives
    // "a/lessons.lpk", and "packs.v2/lessons" gives "packs.v2/lessons.lpk" and not "packs.lpk".
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

bool parseCompile(const std::vector<std::string>& args, CompileOptions& options)
{
    std::vector<std::string> packs;
    std::vector<Option> table = {outputOption(options.output),
                                 textOption("--pars", "a file name", options.pars), quietOption(options.quiet)};
    for (Option& option : limitOptions(options.limits))
        table.push_back(std::move(option));
    if (!readOptions("compile", args, table, &packs))
        return false;
    if (!onePack("compile", packs, options.input))
        return false;
    if (isBinaryPackPath(options.input)) {
        usageError("compile", options.input + " is already a level pack file; compile reads text packs");
        return false;
    }
    // The output comes first because the par file's default is made from it: "-o out/x.lpk" gives
    // "out/x.par", wherever the text pack lies.
    if (options.output.empty())
        options.output = withExtension(options.input, ".lpk");
    if (options.pars.empty())
        options.pars = withExtension(options.output, ".par");
    // Otherwise one file would overwrite another. "-o lessons.par" alone is refused here, since
    // the par file's default is then lessons.par too.
    if (options.pars == options.output || options.pars == options.input || options.output == options.input) {
        usageError("compile", "the text pack, the level pack file and the par file need three different names");
        return false;
    }
    return true;
}

// Every fault check would find in this pack alone, printed; their number.
int packFaults(const LevelPack& pack, const CompileOptions& options, ParTable& pars)
{
    const PackVerdict verdict = checkLevels(pack, options.limits, options.quiet);
    // Handed over even when there are faults; runCompile uses them only when there are none.
    pars = verdict.pars;
    // The pack goes in as a list of one, so only variants within it are found, and false keeps
    // declared pairs and the summary off standard output.
    return verdict.faults + checkVariants({pack}, false);
}

// The par file goes after the level pack file; when it cannot be written, the old one is taken away,
// since its pars may belong to levels that are no longer there.
bool writePars(const std::string& path, const ParTable& pars)
{
    std::string error;
    if (writeParsFile(path, pars, error))
        return true;
    std::fprintf(stderr, "glissade-levels: %s\n", error.c_str());
    // remove gives 0 only when it deleted a file, so nothing is said when there was no old par
    // file.
    if (std::remove(path.c_str()) == 0)
        std::fprintf(stderr, "glissade-levels: removed the old %s, whose pars may be wrong now\n", path.c_str());
    return false;
}

}  // namespace

int runCompile(const std::vector<std::string>& args)
{
    CompileOptions options;
    if (!parseCompile(args, options))
        return ExitUsage;
    LoadedPack loaded;
    if (!loadCleanPack(options.input, loaded))
        return ExitFailed;
    ParTable pars;
    // All faults are counted before the first write, so a refused pack leaves earlier output files
    // untouched.
    const int faults = packFaults(loaded.pack, options, pars);
    if (faults > 0) {
        std::fprintf(stderr, "glissade-levels: %s: %s, nothing written\n", options.input.c_str(),
                     countOf(faults, "fault").c_str());
        return ExitFailed;
    }
    const std::vector<uint8_t> bytes = compilePack(loaded.pack);
    // The string is built from iterators, which keeps zero bytes. The output name is never empty
    // here, so writeOutput does not turn to standard output.
    if (!writeOutput(options.output, std::string(bytes.begin(), bytes.end())))
        return ExitFailed;
    return writePars(options.pars, pars) ? ExitOk : ExitFailed;
}
