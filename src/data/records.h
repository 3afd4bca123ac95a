// Records files: the best turn count of each level of a pack, two bytes per level,
// little-endian, no header; 0 means no record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One best turn count per level of a pack; 0 means no record.
using RecordTable = std::vector<uint16_t>;

// The table for levelCount levels from a records file's bytes: bytes past 2 x levelCount
// are ignored, entries a short file does not cover are 0, and an odd last byte is a low byte.
RecordTable recordsFromBytes(const std::vector<uint8_t>& bytes, int32_t levelCount);

// The table read from the file at path; a file that does not open (or is no regular file) gives all 0.
RecordTable readRecordsFile(const std::string& path, int32_t levelCount);

// The bytes of a records file holding these entries.
std::vector<uint8_t> recordsFileBytes(const RecordTable& table);

// Writes the table as the file at path through the safe replacing writer; false when nothing was written.
bool writeRecordsFile(const std::string& path, const RecordTable& table, std::string& error);
