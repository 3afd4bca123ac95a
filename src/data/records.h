// Records files: the best turn count of each level of a pack, two bytes per level, little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Fills the record table from recordsPath for levelCount levels; missing entries are 0.
void loadRecords();

// Writes the record table to recordsPath, printing the path first. The old file is
// replaced only once the new content is safely on disk; nothing is written while no pack is open.
void saveRecords();

// The record of a level of the open pack, 0 (none) for any index outside the table.
uint16_t recordOf(int32_t level);
void setRecord(int32_t level, uint16_t turns);

// The bytes of a records file holding these entries.
std::vector<uint8_t> recordsFileBytes(const std::vector<uint16_t>& table);

// Replaces `path` with `bytes` through a temporary file in the same folder and a rename.
// On any failure the old file is left as it was and the temporary file removed.
bool replaceFileSafely(const std::string& path, const std::vector<uint8_t>& bytes);
