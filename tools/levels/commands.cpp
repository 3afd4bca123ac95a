// compile, decompile and check: the pack file commands of glissade-levels.
#include "commands.h"
#include "data/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "levels/pack_check.h"
#include "levels/pack_text.h"
#include "levels/variants.h"

int readNumberOrPair(const std::string& text, char separator, int& first, int& second)
{
    const std::string pairFormat = std::string("%d") + separator + "%d%n";
    int a = 0, b = 0, consumed = 0;
    const int length = static_cast<int>(text.size());
    if (std::sscanf(text.c_str(), pairFormat.c_str(), &a, &b, &consumed) == 2 && consumed == length) {
        first = a;
        second = b;
        return 2;
    }
    consumed = 0;
    if (std::sscanf(text.c_str(), "%d%n", &a, &consumed) == 1 && consumed == length) {
        first = a;
        return 1;
    }
    return 0;
}

bool wholeNumber(const std::string& text, long long low, long long high, long long& value)
{
    char* end = nullptr;
    errno = 0;
    const long long read = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || read < low || read > high)
        return false;
    value = read;
    return true;
}

bool readFraction(const std::string& text, double& value)
{
    // Read by hand: the C library's readers follow the locale's decimal point and skip spaces.
    double whole = 0, scale = 1;
    bool point = false, digits = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9' && (point || whole <= 1)) {
            digits = true;
            if (point) {
                scale /= 10;
                whole += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else {
            return false;
        }
    }
    if (!digits || whole > 1)
        return false;
    value = whole;
    return true;
}

namespace {

int usageError(const std::string& message)
{
    std::fprintf(stderr, "glissade-levels: %s (try glissade-levels --help)\n", message.c_str());
    return ExitUsage;
}

void printErrors(const std::vector<FormatError>& errors)
{
    for (const FormatError& error : errors)
        std::fprintf(stderr, "%s\n", describeError(error).c_str());
}

// Splits "PACK [-o OUT]" command lines.
bool inputAndOutput(const std::vector<std::string>& args, std::string& input, std::string& output, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" || args[i] == "--output") {
            if (i + 1 >= args.size()) {
                error = "-o needs a file name";
                return false;
            }
            output = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            error = "unknown option " + args[i];
            return false;
        } else if (input.empty()) {
            input = args[i];
        } else {
            error = "more than one pack given";
            return false;
        }
    }
    if (input.empty()) {
        error = "no pack given";
        return false;
    }
    return true;
}

std::string withExtension(const std::string& path, const std::string& extension)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

}  // namespace

int runCompile(const std::vector<std::string>& args)
{
    std::string input, output, error;
    if (!inputAndOutput(args, input, output, error))
        return usageError("compile: " + error);
    if (isBinaryPackPath(input))
        return usageError("compile: " + input + " is already a level pack file; compile reads text packs");
    if (output.empty())
        output = withExtension(input, ".lpk");
    const LoadedPack loaded = loadPack(input);
    if (!loaded.errors.empty()) {
        printErrors(loaded.errors);
        return ExitFailed;
    }
    const std::vector<uint8_t> bytes = compilePack(loaded.pack);
    if (!replaceFileSafely(output, std::string(bytes.begin(), bytes.end()), error)) {
        std::fprintf(stderr, "glissade-levels: %s\n", error.c_str());
        return ExitFailed;
    }
    return ExitOk;
}

int runDecompile(const std::vector<std::string>& args)
{
    std::string input, output, error;
    if (!inputAndOutput(args, input, output, error))
        return usageError("decompile: " + error);
    if (!isBinaryPackPath(input))
        return usageError("decompile: " + input + " does not end in .lpk");
    LoadedPack loaded = loadPack(input);
    std::vector<FormatError> errors = loaded.errors;
    const std::string text = decompilePack(loaded.pack, errors);
    if (!errors.empty()) {
        printErrors(errors);
        return ExitFailed;
    }
    if (output.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? ExitOk : ExitFailed;
    }
    if (!replaceFileSafely(output, text, error)) {
        std::fprintf(stderr, "glissade-levels: %s\n", error.c_str());
        return ExitFailed;
    }
    return ExitOk;
}

namespace {

std::string placeOfLevel(const LevelPack& pack, size_t index)
{
    const PackLevel& level = pack.levels[index];
    return pack.path + ":" + std::to_string(level.firstLine) + ": level " + std::to_string(index + 1) + " \"" +
           latin1ToUtf8(level.title) + "\"";
}

// Reports every pair of variants among the text packs' levels, and the faults of their Variant:
// lines; gives the number of faults (undeclared pairs and bad declarations). Binary packs carry no
// Variant: lines, and are the compiled form of text packs: they are left out.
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
    if (packs.size() > 0)
        std::printf("variants: %d undeclared pair%s, %d declared\n", faults, faults == 1 ? "" : "s", declared);
    return faults;
}

}  // namespace

int runCheck(const std::vector<std::string>& args)
{
    if (args.empty())
        return usageError("check: no pack given");
    for (const std::string& arg : args)
        if (!arg.empty() && arg[0] == '-')
            return usageError("check: unknown option " + arg);
    int status = ExitOk;
    std::vector<LevelPack> textPacks;
    for (const std::string& path : args) {
        const LoadedPack loaded = loadPack(path);
        int faults = static_cast<int>(loaded.errors.size());
        printErrors(loaded.errors);
        // A pack that did not read cleanly is not checked further: its levels are only half known.
        const size_t checkedLevels = loaded.errors.empty() || !loaded.pack.isText ? loaded.pack.levels.size() : 0;
        for (size_t n = 0; n < checkedLevels; ++n) {
            const PackLevel& level = loaded.pack.levels[n];
            std::vector<std::string> found = structureFaults(level);
            if (loaded.pack.isText) {
                const std::vector<std::string> more = solutionFaults(level);
                found.insert(found.end(), more.begin(), more.end());
            }
            for (const std::string& fault : found) {
                if (loaded.pack.isText)
                    std::fprintf(stderr, "%s:%d: level %zu: %s\n", path.c_str(), level.firstLine, n + 1, fault.c_str());
                else
                    std::fprintf(stderr, "%s: level %zu: %s\n", path.c_str(), n + 1, fault.c_str());
            }
            faults += static_cast<int>(found.size());
        }
        if (faults == 0)
            std::printf("%s: %zu level%s, no faults\n", path.c_str(), loaded.pack.levels.size(),
                        loaded.pack.levels.size() == 1 ? "" : "s");
        else
            std::printf("%s: %d fault%s\n", path.c_str(), faults, faults == 1 ? "" : "s");
        if (faults > 0)
            status = ExitFailed;
        if (loaded.pack.isText && loaded.errors.empty())
            textPacks.push_back(loaded.pack);
    }
    if (checkVariants(textPacks) > 0)
        status = ExitFailed;
    return status;
}
