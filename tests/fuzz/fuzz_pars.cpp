// Par files (.par) as the game reads them: any bytes against any level count give exactly one
// par a level, either the file's pars (when it is sound and for that count) or all 0, never a
// par over 999; a table written and read back is the same table.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/rule.h"
#include "data/pars.h"
#include "fuzz_check.h"

// Input: the level count from a little-endian 16-bit number taken signed, kept to -1023..1023 (so
// counts below zero, below the file's own count and past it all come up, and a run stays quick),
// then the file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int32_t levelCount = static_cast<int16_t>(data[0] | (data[1] << 8)) % 1024;
    const std::vector<uint8_t> bytes(data + 2, data + size);

    const ParTable table = parsFromBytes(bytes, levelCount);
    const size_t levels = static_cast<size_t>(levelCount < 0 ? 0 : levelCount);
    FUZZ_REQUIRE(table.size() == levels, "one par a level");

    const bool sound = bytes.size() == ParsFileHeaderSize + 2 * levels && bytes[0] == 'G' && bytes[1] == 'P' &&
                       bytes[2] == 'A' && bytes[3] == 'R' && bytes[4] == 1 &&
                       (bytes[5] | (bytes[6] << 8)) == static_cast<int>(levels);
    bool anyOver = false;
    for (size_t level = 0; sound && level < levels; ++level) {
        const uint16_t par = static_cast<uint16_t>(bytes[7 + 2 * level] | (bytes[8 + 2 * level] << 8));
        anyOver = anyOver || par > MaxTurnCount;
    }
    for (size_t level = 0; level < levels; ++level) {
        FUZZ_REQUIRE(table[level] <= MaxTurnCount, "no par over 999");
        const uint16_t filePar =
            sound && !anyOver ? static_cast<uint16_t>(bytes[7 + 2 * level] | (bytes[8 + 2 * level] << 8)) : 0;
        FUZZ_REQUIRE(table[level] == filePar, "the file's pars when sound, else all 0");
    }

    const std::vector<uint8_t> written = parsFileBytes(table);
    FUZZ_REQUIRE(written.size() == ParsFileHeaderSize + 2 * levels, "header and two bytes a level written");
    FUZZ_REQUIRE(parsFromBytes(written, levelCount) == table, "a written table reads back the same");
    if (sound && !anyOver)
        FUZZ_REQUIRE(written == bytes, "a sound file is written back byte for byte");
    return 0;
}
