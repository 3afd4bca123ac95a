// Reading and writing records files.
#include "data/records.h"

#include <algorithm>
#include <cstdio>

#include "data/files.h"

// Converts between a table of records and headerless byte pairs. Reading is lenient:
// readRecordsFile takes what bytes it can get, up to two per level, and recordsFromBytes leaves
// the remaining entries at 0. Writing hands the result of recordsFileBytes to replaceFileSafely.
RecordTable recordsFromBytes(const std::vector<uint8_t>& bytes, int32_t levelCount)
{
    RecordTable table(static_cast<size_t>(std::max(levelCount, 0)), 0);
    const size_t used = std::min(bytes.size(), table.size() * 2);
    // Even offsets hold low bytes and odd ones high bytes: 0x2C then 0x01 give 0x2C | 0x100 = 300
    // for level 0.
    for (size_t i = 0; i < used; ++i)
        table[i / 2] |= static_cast<uint16_t>(bytes[i] << (i % 2 ? 8 : 0));
    return table;
}

RecordTable readRecordsFile(const std::string& path, int32_t levelCount)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(levelCount, 0)) * 2);
    FILE* file = isRegularFile(path) ? std::fopen(path.c_str(), "rb") : nullptr;
    size_t got = 0;
    if (file) {
        got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    // Drops the unread tail, so a short or unopened file passes on only bytes that were really
    // read.
    bytes.resize(got);
    return recordsFromBytes(bytes, levelCount);
}

std::vector<uint8_t> recordsFileBytes(const RecordTable& table)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(table.size() * 2);
    for (uint16_t record : table) {
        bytes.push_back(static_cast<uint8_t>(record & 0xFF));
        bytes.push_back(static_cast<uint8_t>(record >> 8));
    }
    return bytes;
}

bool writeRecordsFile(const std::string& path, const RecordTable& table, std::string& error)
{
    const std::vector<uint8_t> bytes = recordsFileBytes(table);
    return replaceFileSafely(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}
