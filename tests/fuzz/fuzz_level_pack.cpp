// Level pack files (.lpk) as the game reads them: any bytes give a level count from the file's
// size, and each level record inside it a title of at most 16 bytes and its 225 cells; every
// index outside the file gives nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "data/level_pack.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // fmemopen refuses a buffer of no bytes: an empty file is a temporary one.
    std::vector<uint8_t> bytes(data, data + size);
    FILE* file = size > 0 ? fmemopen(bytes.data(), bytes.size(), "rb") : std::tmpfile();
    FUZZ_REQUIRE(file != nullptr, "the file opens");

    const int32_t count = levelCountOfFile(file);
    FUZZ_REQUIRE(count == levelCountForSize(static_cast<int64_t>(size)), "the count follows the size");
    FUZZ_REQUIRE(count >= 0 && static_cast<size_t>(count) == size / 241, "one level per whole record");

    // Every level, backwards so that each read must seek, and the indexes just outside.
    for (int32_t index = count + 1; index >= -1; --index) {
        const std::optional<LevelRecord> record = readLevelRecord(file, index);
        FUZZ_REQUIRE(record.has_value() == (index >= 0 && index < count), "a record exactly for each level");
        if (!record)
            continue;
        const uint8_t* raw = bytes.data() + static_cast<size_t>(index) * 241;
        FUZZ_REQUIRE(record->title.size() <= 16, "a title is at most its field");
        FUZZ_REQUIRE(std::memcmp(record->title.data(), raw, record->title.size()) == 0, "the title is the field's start");
        FUZZ_REQUIRE(record->title.size() == 16 || raw[record->title.size()] == 0, "the title ends at its first zero");
        FUZZ_REQUIRE(std::memcmp(record->cells.data(), raw + 16, 225) == 0, "the cells are the record's");
    }
    std::fclose(file);
    return 0;
}
