// Records files: two bytes per level, low byte first, read against any level count.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/records.h"
#include "support/scratch.h"

namespace {

// Tests turning records files into tables and tables back into bytes. Each case of the main table
// is read both from disk with readRecordsFile and from memory with recordsFromBytes, and both must
// give the same result. The table's length follows the level count asked for, not the file:
// missing entries are 0 and surplus bytes are dropped.
class RecordsFile : public TempDirTest {};

TEST_F(RecordsFile, ReadsTheFirstTwoBytesPerLevel)
{
    // In the 5-byte case 2c 01 is 0x012C = 300, 05 00 is 5, and the lone 07 becomes 7 with a high
    // byte of 0. The explicit lengths keep the zero bytes inside the literals from ending the
    // strings.
    const struct {
        const char* name;
        std::string file;
        RecordTable expected;
    } cases[] = {
        {"whole file", recordBytes({300, 5, 999}), {300, 5, 999}},
        {"high bytes count", std::string("\x01\x02\xff\xff\x00\x80", 6), {0x0201, 0xFFFF, 0x8000}},
        {"5 bytes: the last entry takes byte 4 as its low byte", std::string("\x2c\x01\x05\x00\x07", 5), {300, 5, 7}},
        {"2 bytes cover one entry", recordBytes({42}), {42, 0, 0}},
        {"empty file", "", {0, 0, 0}},
        {"longer file: the rest is ignored", recordBytes({1, 2, 3, 4, 5}), {1, 2, 3}},
    };
    for (const auto& c : cases) {
        writeFile("kubrill/pack.scd", c.file);
        EXPECT_EQ(readRecordsFile("kubrill/pack.scd", 3), c.expected) << c.name;
        const std::vector<uint8_t> bytes(c.file.begin(), c.file.end());
        EXPECT_EQ(recordsFromBytes(bytes, 3), c.expected) << c.name;
    }
}

TEST_F(RecordsFile, WhatIsNoRecordsFileGivesNoRecords)
{
    EXPECT_EQ(readRecordsFile("kubrill/missing.scd", 2), (RecordTable{0, 0}));
    // A folder under the file's name must read like a missing file.
    std::filesystem::create_directories("kubrill/odd.scd");
    EXPECT_EQ(readRecordsFile("kubrill/odd.scd", 2), (RecordTable{0, 0}));
    // No level count, or a negative one, gives an empty table whatever the file holds.
    writeFile("kubrill/pack.scd", recordBytes({1, 2}));
    EXPECT_TRUE(readRecordsFile("kubrill/pack.scd", 0).empty());
    EXPECT_TRUE(readRecordsFile("kubrill/pack.scd", -5).empty());
}

TEST(RecordsFileBytes, AreLittleEndianTwoPerLevel)
{
    // 300 is 0x012C, so 2C comes first; 0xFFFF shows that the full 16 bits are written.
    EXPECT_EQ(recordsFileBytes({300, 0, 0xFFFF}), (std::vector<uint8_t>{0x2C, 0x01, 0, 0, 0xFF, 0xFF}));
    EXPECT_TRUE(recordsFileBytes({}).empty());
}

}  // namespace
