// Reading level records from a level pack file.
#include "data/level_pack.h"

#include <sys/types.h>

#include <algorithm>

#include "data/files.h"

int32_t levelCountForSize(int64_t bytes)
{
    if (bytes <= 0)
        return 0;
    // A (sparse) file of many gigabytes must not overflow the level index or the record table.
    return static_cast<int32_t>(std::min<int64_t>(bytes / LevelRecordSize, MaxLevelCount));
}

FILE* openPackFile(const std::string& path)
{
    return isRegularFile(path) ? std::fopen(path.c_str(), "rb") : nullptr;
}

int32_t levelCountOfFile(FILE* file) { return file ? levelCountForSize(fileSize(file)) : 0; }

std::optional<LevelRecord> readLevelRecord(FILE* file, int32_t index)
{
    if (!file || index < 0)
        return std::nullopt;
    LevelRecordBytes record{};
    if (fseeko(file, static_cast<off_t>(index) * LevelRecordSize, SEEK_SET) != 0)
        return std::nullopt;
    if (std::fread(record.data(), 1, record.size(), file) != record.size())
        return std::nullopt;
    return decodeLevelRecord(record);
}
