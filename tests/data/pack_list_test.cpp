// The pack list: which names a pack list file gives, and which names may name a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/pack_list.h"
#include "support/scratch.h"

namespace {

using Names = std::vector<std::string>;

// Tests how the text of a pack list becomes pack names, and which names may become part of a path.
// One table of cases runs twice, through packNamesFromText on plain text and through readPackList
// on a real file, so both must agree on every case. A name is the first 8 characters of a piece,
// and a line too long for one piece yields several names. The remaining tests cover a missing
// list, zero bytes, refused names and the paths built from a name.
struct PackListCase {
    const char* name;
    std::string text;
    // Compared as a whole vector, so order and duplicates count.
    Names expected;
};

// Must stay above packListCases: objects in one file are initialised in the order of their
// definitions, and the table calls substr on this string.
const std::string fortyCharacters = "0123456789012345678901234567890123456789";

// The 40-character line shows the splitting: the first piece holds characters 0 to 30 and gives
// "01234567"; the second starts at character 31, a '1', and gives "12345678". With 70 characters a
// third piece starts at character 62, a '2'.
const PackListCase packListCases[] = {
    {"empty file", "", {}},
    {"two lines with a final line feed", "alpha123\nbeta4567\n", {"alpha123", "beta4567"}},
    {"two lines without a final line feed", "alpha123\nbeta4567", {"alpha123", "beta4567"}},
    {"a line of 11 characters gives its first 8", "abcdefghijk\n", {"abcdefgh"}},
    {"a short last line without line end", "alpha123\nab", {"alpha123", "ab"}},
    {"a short line keeps no line feed", "ab\ncd\n", {"ab", "cd"}},
    {"CRLF line ends are dropped", "ab\r\nalpha123\r\nlast", {"ab", "alpha123", "last"}},
    {"CRLF after a long line", "abcdefghij\r\n", {"abcdefgh"}},
    {"blank lines give no name", "\none\n\n\r\n\ntwo\n\n", {"one", "two"}},
    {"only line ends", "\n\r\n\n", {}},
    {"blanks are part of the name", " ab  \n", {" ab  "}},
    {"duplicates stay", "same\nsame\n", {"same", "same"}},
    {"a carriage return inside a line stays", "a\rb\n", {"a\rb"}},
    // Pieces are at most 31 characters, line feed included.
    {"a line of 30 characters is one piece", fortyCharacters.substr(0, 30) + "\nnext\n", {"01234567", "next"}},
    {"a line of 31 characters leaves its line feed as a blank piece", fortyCharacters.substr(0, 31) + "\nnext\n",
     {"01234567", "next"}},
    {"a line of 31 characters leaves its CRLF as a blank piece", fortyCharacters.substr(0, 31) + "\r\nnext\r\n",
     {"01234567", "next"}},
    {"a line of 40 characters is split after its 31st", fortyCharacters + "\n", {"01234567", "12345678"}},
    {"a line of 70 characters gives three names", fortyCharacters + fortyCharacters.substr(0, 30) + "\n",
     {"01234567", "12345678", "23456789"}},
};

TEST(PackNamesFromText, GivesTheNamesOfEachLine)
{
    for (const PackListCase& c : packListCases)
        EXPECT_EQ(packNamesFromText(c.text), c.expected) << c.name;
}

class PackListFile : public TempDirTest {};

TEST_F(PackListFile, IsReadFromTheDataFolder)
{
    for (const PackListCase& c : packListCases) {
        writeFile("kubrill/packs.list", c.text);
        EXPECT_EQ(readPackList(PackListPath), c.expected) << c.name;
    }
}

TEST_F(PackListFile, MissingFileOrFolderGivesNoPacks)
{
    EXPECT_TRUE(readPackList(PackListPath).empty());

    // A folder where the list should be is no list either.
    writeFile("kubrill/packs.list/inside", "alpha123\n");
    EXPECT_TRUE(readPackList(PackListPath).empty());
}

TEST_F(PackListFile, ZeroBytesAreKept)
{
    // The name keeps the byte, and so is no safe file name (the path would be cut short).
    writeFile("kubrill/packs.list", std::string("ab\0cd\n", 6));
    const PackList names = readPackList(PackListPath);
    // Both lengths are spelled out because a bare literal would end at its zero byte. Five
    // characters remain of the six: only the line feed goes.
    ASSERT_EQ(names, Names{std::string("ab\0cd", 5)});
    EXPECT_FALSE(isSafePackName(names[0]));
}

TEST(IsSafePackName, RefusesNamesThatLeaveTheDataFolder)
{
    // ".." is accepted because a name is never used bare: with the extension it becomes "...lpk",
    // an ordinary file name inside the folder. Either kind of slash is refused wherever it stands,
    // and so are a zero byte and the empty name.
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        {"alpha123", true}, {"my pack", true},  {"..", true},       {"", false},
        {"../evil", false}, {"a/b", false},     {"/etc/pa", false}, {"..\\evil", false},
        {"a\\b", false},    {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafePackName(c.name), c.safe) << '"' << c.name << '"';
}

TEST(PackFilePaths, LieInTheDataFolder)
{
    EXPECT_EQ(packFilePath("alpha123"), "./kubrill/alpha123.lpk");
    EXPECT_EQ(recordsFilePath("alpha123"), "./kubrill/alpha123.scd");
}

}  // namespace
