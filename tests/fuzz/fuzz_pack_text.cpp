// The text form of packs, as glissade-levels compile and check read it: any bytes give levels or
// errors with a place; a pack that reads cleanly compiles, decompiles without a fault and
// compiles back to the same bytes, and rewriting its Par: and Solution: keeps it readable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "levels/pack_check.h"
#include "levels/pack_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const LoadedPack loaded = parseTextPack("fuzz.txt", text);
    for (const FormatError& error : loaded.errors) {
        FUZZ_REQUIRE(!error.message.empty(), "every error says what is wrong");
        FUZZ_REQUIRE(error.line >= 0 && static_cast<size_t>(error.line) <= loaded.pack.lines.size() + 1,
                     "an error's line is a line of the file");
        FUZZ_REQUIRE(!describeError(error).empty(), "every error can be printed");
    }
    if (!loaded.errors.empty())
        return 0;

    // check: the structure of each level and the replay of its stored solution.
    for (const PackLevel& level : loaded.pack.levels) {
        FUZZ_REQUIRE(level.title.size() <= 16, "a clean title fits its field");
        structureFaults(level);
        solutionFaults(level);
    }

    // compile, then decompile and compile again: the same bytes.
    const std::vector<uint8_t> bytes = compilePack(loaded.pack);
    FUZZ_REQUIRE(bytes.size() == loaded.pack.levels.size() * 241, "one 241-byte record per level");
    const LoadedPack binary = parseBinaryPack("fuzz.lpk", bytes);
    FUZZ_REQUIRE(binary.errors.empty(), "a compiled pack reads cleanly");
    std::vector<FormatError> errors;
    const std::string decompiled = decompilePack(binary.pack, errors);
    FUZZ_REQUIRE(errors.empty(), "a compiled text pack decompiles without a fault");
    const LoadedPack back = parseTextPack("back.txt", decompiled);
    FUZZ_REQUIRE(back.errors.empty(), "a decompiled pack reads cleanly");
    FUZZ_REQUIRE(compilePack(back.pack) == bytes, "decompiling and compiling again gives the same bytes");

    // solve --write: the first level gets a new par and solution, and nothing else changes.
    const SolutionUpdate update{0, 7, {PushMove{1, 2, DirUp}}};
    const LoadedPack rewritten = parseTextPack("fuzz.txt", rewriteSolutions(loaded.pack, {update}));
    FUZZ_REQUIRE(rewritten.errors.empty(), "a rewritten pack reads cleanly");
    FUZZ_REQUIRE(compilePack(rewritten.pack) == bytes, "rewriting keeps every title and board");
    const PackLevel& first = rewritten.pack.levels.front();
    FUZZ_REQUIRE(first.par == 7 && first.solution == update.moves, "the rewritten level has the new par and solution");
    return 0;
}
