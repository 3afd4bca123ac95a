// decompile: any bytes as a level pack file (.lpk) give its levels or a clear fault; what
// decompiles without a fault compiles back to exactly the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "levels/pack_check.h"
#include "levels/pack_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    const LoadedPack loaded = parseBinaryPack("fuzz.lpk", bytes);
    FUZZ_REQUIRE(loaded.pack.levels.size() == size / 241, "one level per whole record");
    FUZZ_REQUIRE(loaded.errors.empty() == (size > 0 && size % 241 == 0), "a fault exactly for a partial or no record");
    for (const PackLevel& level : loaded.pack.levels) {
        FUZZ_REQUIRE(level.title.size() <= 16, "a title is at most its field");
        structureFaults(level);  // check on a .lpk
    }

    std::vector<FormatError> errors = loaded.errors;
    const std::string text = decompilePack(loaded.pack, errors);
    if (!errors.empty())
        return 0;
    const LoadedPack back = parseTextPack("back.txt", text);
    FUZZ_REQUIRE(back.errors.empty(), "what decompiles reads back cleanly");
    FUZZ_REQUIRE(compilePack(back.pack) == bytes, "decompiling and compiling again gives the same bytes");
    return 0;
}
