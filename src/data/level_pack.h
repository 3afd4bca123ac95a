// Level pack files: 241-byte level records back to back, no header; the level count is the
// file size divided by 241, rounded down.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "core/level_record.h"

// Levels of a pack beyond this many are not played; no real pack comes near it, and the
// level index and the record table stay far from overflowing on any file.
constexpr int32_t MaxLevelCount = 100000;

// How many levels a pack file of this many bytes holds, at most MaxLevelCount.
int32_t levelCountForSize(int64_t bytes);

// Opens a level pack file for reading; nullptr unless it is a regular file that opens.
FILE* openPackFile(const std::string& path);

// The level count of an open pack file.
int32_t levelCountOfFile(FILE* file);

// Level record `index` of an open pack file: nothing when the file does not hold the whole record.
std::optional<LevelRecord> readLevelRecord(FILE* file, int32_t index);
