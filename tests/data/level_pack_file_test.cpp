// Level pack files: the level count of a file and reading its level records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/files.h"
#include "data/level_pack.h"
#include "support/board_rows.h"
#include "support/scratch.h"

namespace {

// Tests opening pack files, counting their levels and reading single records, with real files
// written below a kubrill folder. Tests on the fixture write a pack, call open() and read through
// the shared file pointer, which TearDown closes before the base class cleans up. The count from a
// byte size and the size of a stream are also tested alone, without the fixture.
class LevelPackFile : public TempDirTest {
protected:
    void TearDown() override
    {
        if (file)
            std::fclose(file);
        TempDirTest::TearDown();
    }
    void open(const std::string& name)
    {
        file = openPackFile("kubrill/" + name + ".lpk");
        // A fatal failure leaves only this helper, not the test that called it, which then goes on
        // with a null file.
        ASSERT_NE(file, nullptr);
    }
    // Owned by the fixture, which closes just this one pointer: call open() once per test.
    FILE* file = nullptr;
};

std::string namedLevel(const std::string& title) { return levelRecord(title, {"R.r", "#X."}); }

TEST_F(LevelPackFile, ReadsEachLevelsTitleAndCells)
{
    const Layer first = layerFromRows({"R..r", ".#X.", "...>"});
    Layer second{};
    second[cellIndex(14, 14)] = BlueBlock;
    second[cellIndex(7, 7)] = 200;  // no cell code: kept as it is
    writePack("pair", {levelRecord("First", first), levelRecord("Second", second)});
    open("pair");
    ASSERT_EQ(levelCountOfFile(file), 2);

    // Read in reverse order, so a reader that just carried on from the current file position would
    // fail.
    const std::optional<LevelRecord> two = readLevelRecord(file, 1);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->title, "Second");
    EXPECT_EQ(two->cells, second);
    const std::optional<LevelRecord> one = readLevelRecord(file, 0);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->title, "First");
    EXPECT_EQ(one->cells, first);
}

TEST_F(LevelPackFile, RefusesWhatTheFileDoesNotHold)
{
    writePack("one", {namedLevel("Only"), std::string(100, 'x')});
    open("one");
    // Index 1 would start at the 100 stray bytes, which are too few for a record of 241. For
    // 0x7FFFFFFF the byte offset is far beyond 32 bits, so a wrapped product could land inside the
    // file.
    for (int32_t index : {-1, 1, 2, 0x7FFFFFFF})
        EXPECT_FALSE(readLevelRecord(file, index)) << index;
    EXPECT_FALSE(readLevelRecord(nullptr, 0));
    EXPECT_EQ(levelCountOfFile(nullptr), 0);
}

TEST_F(LevelPackFile, OnlyRegularFilesOpen)
{
    writeFile("kubrill/folder.lpk/inside", namedLevel("A"));
    EXPECT_EQ(openPackFile("kubrill/folder.lpk"), nullptr);
    EXPECT_EQ(openPackFile("kubrill/missing.lpk"), nullptr);
    ASSERT_EQ(mkfifo("kubrill/pipe.lpk", 0600), 0);
    EXPECT_EQ(openPackFile("kubrill/pipe.lpk"), nullptr) << "a pipe would block the game";
}

TEST(LevelCountForSize, CountsWholeRecordsUpToTheCap)
{
    // A record takes 241 bytes, so 240 hold none and 3 * 241 + 100 = 823 hold three. 1 << 40 bytes
    // would be about 4.5 billion records, more than an int32_t holds, so the cap must apply before
    // the result is narrowed.
    const struct {
        int64_t bytes;
        int32_t levels;
    } cases[] = {
        {-1, 0},
        {0, 0},
        {240, 0},
        {241, 1},
        {3 * 241 + 100, 3},
        {int64_t{MaxLevelCount} * 241, MaxLevelCount},
        {int64_t{MaxLevelCount} * 241 + 241, MaxLevelCount},
        {int64_t{1} << 40, MaxLevelCount},
        {INT64_MAX, MaxLevelCount},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levelCountForSize(c.bytes), c.levels) << c.bytes;
}

TEST_F(LevelPackFile, FilesPastFourGibibytesAreMeasuredAndRead)
{
    // A sparse file larger than a 32-bit off_t can reach: its size and its far records must
    // still be read right on the 32-bit consoles.
    writePack("huge", {namedLevel("First")});
    ASSERT_EQ(truncate("kubrill/huge.lpk", off_t{1} << 40), 0);
    open("huge");
    EXPECT_EQ(fileSize(file), int64_t{1} << 40);
    EXPECT_EQ(levelCountOfFile(file), MaxLevelCount);
    const std::optional<LevelRecord> far = readLevelRecord(file, MaxLevelCount - 1);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->title, "") << "a hole in the file reads as zero bytes";
    ASSERT_TRUE(readLevelRecord(file, 0));
    EXPECT_EQ(readLevelRecord(file, 0)->title, "First");
}

TEST(FileSize, GivesTheSizeAndRewinds)
{
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("0123456789", file);
    // The ten characters may still sit in the stream's buffer and the position is at their end.
    // The size must count them, and the move back to the start is also what C requires between
    // writing and reading one stream.
    EXPECT_EQ(fileSize(file), 10);
    EXPECT_EQ(std::fgetc(file), '0');
    std::fclose(file);
}

}  // namespace
