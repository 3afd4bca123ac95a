// Records files (.scd) as the game reads them: any bytes against any level count give exactly
// one record a level, two bytes each little-endian, 0 where the file falls short; writing the
// table and reading it back gives the same table.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/records.h"
#include "fuzz_check.h"

// Input: the level count from a little-endian 16-bit number taken signed, kept to -1023..1023 (so
// counts below zero, short of the file's length and past it all come up, and a run stays quick),
// then the file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int32_t levelCount = static_cast<int16_t>(data[0] | (data[1] << 8)) % 1024;
    const std::vector<uint8_t> bytes(data + 2, data + size);

    const RecordTable table = recordsFromBytes(bytes, levelCount);
    FUZZ_REQUIRE(table.size() == static_cast<size_t>(levelCount < 0 ? 0 : levelCount), "one record a level");
    for (size_t level = 0; level < table.size(); ++level) {
        const uint16_t low = 2 * level < bytes.size() ? bytes[2 * level] : 0;
        const uint16_t high = 2 * level + 1 < bytes.size() ? bytes[2 * level + 1] : 0;
        FUZZ_REQUIRE(table[level] == static_cast<uint16_t>(low | (high << 8)), "two bytes a level, low byte first");
    }

    const std::vector<uint8_t> written = recordsFileBytes(table);
    FUZZ_REQUIRE(written.size() == 2 * table.size(), "two bytes a level written");
    FUZZ_REQUIRE(recordsFromBytes(written, levelCount) == table, "a written table reads back the same");
    return 0;
}
