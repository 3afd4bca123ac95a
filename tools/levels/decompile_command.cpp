// decompile: writes a level pack file as a text pack.
#include "commands.h"
#include "data/files.h"
#include "options.h"

const char* const DecompileHelp =
    "Usage: glissade-levels decompile PACK.lpk [-o FILE]\n"
    "\n"
    "Writes a level pack file as a text pack, which compile turns back into the same bytes.\n"
    "\n"
    "Options:\n"
    "  -o FILE           write the text to FILE instead of standard output\n";

namespace {

struct DecompileOptions {
    std::string input;
    std::string output;  // empty: standard output
};

bool parseDecompile(const std::vector<std::string>& args, DecompileOptions& options)
{
    std::vector<std::string> packs;
    if (!readOptions("decompile", args, {outputOption(options.output)}, &packs))
        return false;
    if (!onePack("decompile", packs, options.input))
        return false;
    if (!isBinaryPackPath(options.input)) {
        usageError("decompile", options.input + " does not end in .lpk");
        return false;
    }
    return true;
}

}  // namespace

int runDecompile(const std::vector<std::string>& args)
{
    DecompileOptions options;
    if (!parseDecompile(args, options))
        return ExitUsage;
    const LoadedPack loaded = loadPack(options.input);
    std::vector<FormatError> errors = loaded.errors;
    const std::string text = decompilePack(loaded.pack, errors);
    if (!errors.empty()) {
        printFormatErrors(errors);
        return ExitFailed;
    }
    return writeOutput(options.output, text) ? ExitOk : ExitFailed;
}
