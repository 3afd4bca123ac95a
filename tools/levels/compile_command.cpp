// compile: turns a text pack into the level pack file the game reads.
#include <cstdio>

#include "commands.h"
#include "data/files.h"
#include "options.h"

const char* const CompileHelp =
    "Usage: glissade-levels compile PACK.txt [-o PACK.lpk]\n"
    "\n"
    "Turns a text pack into the level pack file the game reads. Nothing is written when the\n"
    "pack has a fault; the faults are named on standard error.\n"
    "\n"
    "Options:\n"
    "  -o FILE           the level pack file to write (default: PACK with .lpk in place of its ending)\n";

namespace {

struct CompileOptions {
    std::string input;
    std::string output;
};

std::string withExtension(const std::string& path, const std::string& extension)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

bool parseCompile(const std::vector<std::string>& args, CompileOptions& options)
{
    std::vector<std::string> packs;
    if (!readOptions("compile", args, {outputOption(options.output)}, &packs))
        return false;
    if (!onePack("compile", packs, options.input))
        return false;
    if (isBinaryPackPath(options.input)) {
        usageError("compile", options.input + " is already a level pack file; compile reads text packs");
        return false;
    }
    if (options.output.empty())
        options.output = withExtension(options.input, ".lpk");
    return true;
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
    const std::vector<uint8_t> bytes = compilePack(loaded.pack);
    return writeOutput(options.output, std::string(bytes.begin(), bytes.end())) ? ExitOk : ExitFailed;
}
