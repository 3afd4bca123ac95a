// Par files: taken whole when sound and written for the pack, else no pars at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/pars.h"
#include "support/scratch.h"

namespace {

// A par file's bytes as text: magic, version, the level count and the pars, as given.
std::string parsFile(const std::string& magic, uint8_t version, uint16_t count, const std::vector<uint16_t>& pars)
{
    std::string bytes = magic;
    bytes += static_cast<char>(version);
    bytes += recordBytes({count});
    return bytes + recordBytes(pars);
}

class ParsFile : public TempDirTest {};

TEST_F(ParsFile, IsTakenWholeOrNotAtAll)
{
    const ParTable none = {0, 0, 0};
    const struct {
        const char* name;
        std::string file;
        ParTable expected;
    } cases[] = {
        {"sound file", parsFile("GPAR", 1, 3, {12, 0, 999}), {12, 0, 999}},
        {"high bytes count", parsFile("GPAR", 1, 3, {0x0102, 0x0300, 1}), {0x0102, 0x0300, 1}},
        {"a par over 999 spoils the file", parsFile("GPAR", 1, 3, {12, 1000, 5}), none},
        {"a par of 0xFFFF", parsFile("GPAR", 1, 3, {0xFFFF, 1, 1}), none},
        {"wrong magic", parsFile("GPAS", 1, 3, {1, 2, 3}), none},
        {"magic in lower case", parsFile("gpar", 1, 3, {1, 2, 3}), none},
        {"version 0", parsFile("GPAR", 0, 3, {1, 2, 3}), none},
        {"version 2", parsFile("GPAR", 2, 3, {1, 2, 3}), none},
        {"written for fewer levels", parsFile("GPAR", 1, 2, {1, 2}), none},
        {"written for more levels", parsFile("GPAR", 1, 4, {1, 2, 3, 4}), none},
        {"count says 3, four pars follow", parsFile("GPAR", 1, 3, {1, 2, 3, 4}), none},
        {"one byte past the end", parsFile("GPAR", 1, 3, {1, 2, 3}) + '\0', none},
        {"last byte missing", parsFile("GPAR", 1, 3, {1, 2, 3}).substr(0, 12), none},
        {"header only", parsFile("GPAR", 1, 3, {}), none},
        {"cut inside the header", std::string("GPAR\x01\x03", 6), none},
        {"empty file", "", none},
        {"a records file in its place", recordBytes({5, 6, 7}), none},
    };
    for (const auto& c : cases) {
        writeFile("kubrill/pack.par", c.file);
        EXPECT_EQ(readParsFile("kubrill/pack.par", 3), c.expected) << c.name;
        const std::vector<uint8_t> bytes(c.file.begin(), c.file.end());
        EXPECT_EQ(parsFromBytes(bytes, 3), c.expected) << c.name;
    }
}

TEST_F(ParsFile, WhatIsNoParFileGivesNoPars)
{
    EXPECT_EQ(readParsFile("kubrill/missing.par", 2), (ParTable{0, 0}));
    std::filesystem::create_directories("kubrill/odd.par");
    EXPECT_EQ(readParsFile("kubrill/odd.par", 2), (ParTable{0, 0}));
    // A pack without levels has a par file without pars; a negative count gives an empty table.
    writeFile("kubrill/empty.par", parsFile("GPAR", 1, 0, {}));
    EXPECT_TRUE(readParsFile("kubrill/empty.par", 0).empty());
    EXPECT_TRUE(readParsFile("kubrill/empty.par", -4).empty());
    // More levels than a par file can count: never a par, never a read of the whole file.
    EXPECT_EQ(readParsFile("kubrill/empty.par", 70000), ParTable(70000, 0));
}

TEST_F(ParsFile, WrittenReadsBackTheSame)
{
    const ParTable pars = {1, 0, 300, 999};
    EXPECT_EQ(parsFileBytes(pars),
              (std::vector<uint8_t>{'G', 'P', 'A', 'R', 1, 4, 0, 1, 0, 0, 0, 0x2C, 0x01, 0xE7, 0x03}));
    std::string error;
    ASSERT_TRUE(writeParsFile("pack.par", pars, error)) << error;
    EXPECT_EQ(readParsFile("pack.par", 4), pars);
    EXPECT_EQ(readParsFile("pack.par", 5), ParTable(5, 0)) << "the pack grew since the pars were written";

    EXPECT_EQ(parsFileBytes({}), (std::vector<uint8_t>{'G', 'P', 'A', 'R', 1, 0, 0}));
    // A table the two-byte count cannot hold is refused, not written with a wrapped count.
    EXPECT_TRUE(parsFileBytes(ParTable(0x10000, 1)).empty());
    EXPECT_FALSE(writeParsFile("huge.par", ParTable(0x10000, 1), error));
    EXPECT_NE(error.find("65535"), std::string::npos) << error;
    EXPECT_FALSE(fileExists("huge.par"));
}

TEST(ParsFilePath, LiesBesideThePack) { EXPECT_EQ(parsFilePath("alpha123"), "./kubrill/alpha123.par"); }

}  // namespace
