// Opening a level pack in the game: paths, level count, start modes, setting levels up,
// and every way a pack can fail to open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/level_record.h"
#include "data/level_pack.h"
#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/session.h"

namespace {

// Writes small pack, record and par files under kubrill, opens them with preparePack and checks
// what that and setUpLevel leave in the global game state. preparePack comes first, because
// setUpLevel takes its levels from the pack it opened and fails when there is none. Tests of
// failing packs open a good one beforehand, so that there is a state to keep or to clear. A pack
// that cannot be opened leaves the level and records alone, while one that opens but holds no
// complete level empties the board.
std::string namedLevel(const std::string& title) { return levelRecord(title, {"R.r", "#X."}); }

// Each test has a pack list to choose from; packIndex picks the pack as the menus do.
class LevelPackTest : public GameTest {
protected:
    void choosePack(const std::string& name)
    {
        game.packList = {name};
        game.packIndex = 0;
        game.levelIndex = 0;
    }

    // The state a pack that does not open must leave alone.
    struct Snapshot {
        // The pack file and the two paths are left out on purpose: a failed open closes the file
        // and may change the paths, so the tests check those separately.
        int32_t levelCount, levelIndex;
        RecordTable records;
        Layer ground, blocks;
        std::string title;
    };
    static Snapshot snapshot()
    {
        // The values must follow the order of the members. The two counts share a type, as do the
        // two layers, so a swap would compile and compare the wrong things.
        return {game.levelCount, game.levelIndex, game.recordTable, game.level.ground, game.level.now.blockLayer,
                game.level.title};
    }
    static void expectUnchanged(const Snapshot& before, const char* why)
    {
        EXPECT_EQ(game.levelCount, before.levelCount) << why;
        EXPECT_EQ(game.levelIndex, before.levelIndex) << why;
        EXPECT_EQ(game.recordTable, before.records) << why;
        EXPECT_EQ(game.level.ground, before.ground) << why;
        EXPECT_EQ(game.level.now.blockLayer, before.blocks) << why;
        EXPECT_EQ(game.level.title, before.title) << why;
    }
};

TEST_F(LevelPackTest, OpensThePackAtPackIndexWithItsPaths)
{
    writePack("second", {namedLevel("Two")});
    // No file is written for "first", so opening the entry at index 0 by mistake would fail.
    game.packList = {"first", "second"};
    game.packIndex = 1;
    EXPECT_TRUE(preparePack(PackStart::ChosenLevel));
    EXPECT_EQ(game.packPath, "./kubrill/second.lpk");
    EXPECT_EQ(game.recordsPath, "./kubrill/second.scd");
    EXPECT_NE(game.packFile, nullptr);
    EXPECT_EQ(game.levelCount, 1);
    EXPECT_TRUE(levelInPlay());
}

TEST_F(LevelPackTest, ParsComeWithThePackOrNotAtAll)
{
    writePack("proven", {namedLevel("A"), namedLevel("B")});
    // The length is given because the text contains zero bytes, at the first of which a plain
    // literal would end. After the five leading bytes come little-endian 16-bit values: 2 levels,
    // then the pars 7 and 0.
    writeFile("kubrill/proven.par", std::string("GPAR\x01\x02\x00\x07\x00\x00\x00", 11));
    writePack("grown", {namedLevel("A"), namedLevel("B"), namedLevel("C")});
    writeFile("kubrill/grown.par", std::string("GPAR\x01\x02\x00\x07\x00\x00\x00", 11));
    game.packList = {"proven", "grown"};

    game.packIndex = 0;
    ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
    EXPECT_EQ(game.parTable, (std::vector<uint16_t>{7, 0}));
    EXPECT_EQ(parOf(0), 7);
    EXPECT_EQ(parOf(2), 0) << "past the pack";
    EXPECT_EQ(parOf(-1), 0);

    // Pars written for two levels say nothing about a pack of three, nor does the last pack's file.
    game.packIndex = 1;
    ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
    // The table gets one zero for each of the three levels. A 7 in it would mean that the
    // mismatched file was used or that the table of "proven" was kept.
    EXPECT_EQ(game.parTable, (std::vector<uint16_t>{0, 0, 0}));
}

TEST_F(LevelPackTest, LevelCountIgnoresAPartialRecordAtTheEnd)
{
    // The tail of 100 bytes is shorter than a record, so it must add nothing to the level count or
    // the record table.
    writePack("three", {namedLevel("A"), namedLevel("B"), namedLevel("C"), std::string(100, '\x07')});
    choosePack("three");
    ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
    EXPECT_EQ(game.levelCount, 3);
    EXPECT_EQ(game.recordTable.size(), 3u);
    EXPECT_TRUE(setUpLevel(2));
    EXPECT_EQ(game.level.title, "C");
    EXPECT_FALSE(setUpLevel(3)) << "the last 100 bytes are no level";
    // A level that cannot be set up leaves the previous one on the board.
    EXPECT_EQ(game.level.title, "C");
}

TEST_F(LevelPackTest, TitleEndsAtItsFirstZeroByteOrAfter16Bytes)
{
    std::string fullTitle = namedLevel("");
    // All 16 bytes are letters with no zero after them, so a reader that looked only for a zero
    // would run on into the level's cells.
    fullTitle.replace(0, 16, "ABCDEFGHIJKLMNOP");
    std::string cutTitle = namedLevel("");
    cutTitle.replace(0, 16, std::string("Hello\0junk junk!", 16));
    writePack("titles", {fullTitle, cutTitle, namedLevel("")});
    choosePack("titles");
    ASSERT_TRUE(preparePack(PackStart::ChosenLevel));

    const struct {
        int level;
        std::string title;
    } cases[] = {{0, "ABCDEFGHIJKLMNOP"}, {1, "Hello"}, {2, ""}};
    for (const auto& c : cases) {
        // Without this the empty title in the last case could pass merely because nothing had been
        // written.
        game.level.title = "previous";
        ASSERT_TRUE(setUpLevel(c.level));
        EXPECT_EQ(game.level.title, c.title) << "level " << c.level;
    }
}

// A record of 0 means unsolved. For 5, 0, 0, 0, 0 the first zero is at index 1, so play starts
// there. With no zero at all, or with no records file, it starts at level 0.
TEST_F(LevelPackTest, StartingAtTheFirstLevelWithoutARecord)
{
    writePack("five", std::vector<std::string>(5, namedLevel("L")));
    choosePack("five");
    const struct {
        const char* name;
        std::string records;
        PackStart start;
        int32_t expectedLevel;
    } cases[] = {
        {"records 5, 0, 0, ...", recordBytes({5, 0, 0, 0, 0}), PackStart::FirstWithoutRecord, 1},
        {"only the last level unsolved", recordBytes({5, 6, 7, 8, 0}), PackStart::FirstWithoutRecord, 4},
        {"every level has a record", recordBytes({5, 6, 7, 8, 9}), PackStart::FirstWithoutRecord, 0},
        {"no records file", "", PackStart::FirstWithoutRecord, 0},
        {"the chosen level ignores the records", recordBytes({5, 0, 0, 0, 0}), PackStart::ChosenLevel, 0},
    };
    for (const auto& c : cases) {
        // The file of the case before would otherwise still be there for the case without records.
        // Removing a file that does not exist is no error.
        std::filesystem::remove("kubrill/five.scd");
        if (!c.records.empty())
            writeFile("kubrill/five.scd", c.records);
        // ChosenLevel keeps this index, and the earlier cases may have moved it.
        game.levelIndex = 0;
        ASSERT_TRUE(preparePack(c.start)) << c.name;
        EXPECT_EQ(game.levelIndex, c.expectedLevel) << c.name;
    }
}

TEST_F(LevelPackTest, PacksThatDoNotOpenLeaveTheGameAsItWas)
{
    writePack("good", {namedLevel("Good one"), namedLevel("Good two")});
    writeFile("kubrill/good.scd", recordBytes({12, 0}));
    // This file really exists, so "../evil" fails because of its name and not because nothing is
    // found there.
    writeFile("evil.lpk", namedLevel("Outside"));  // reachable as ./kubrill/../evil.lpk
    // Makes folder.lpk a directory. On Linux fopen can succeed in read mode on a directory, so a
    // successful open does not prove that there is a pack file.
    writeFile("kubrill/folder.lpk/inside", namedLevel("In a folder"));

    const struct {
        const char* why;
        std::string name;
    } cases[] = {
        {"missing pack file", "missing"},
        {"name with a slash", "../evil"},
        {"name with a backslash", "..\\evil"},
        {"a folder named like a pack", "folder"},
    };
    for (const auto& c : cases) {
        choosePack("good");
        ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
        ASSERT_TRUE(setUpLevel(1));
        // An index of 1 can be told apart from the 0 that a reset would leave.
        game.levelIndex = 1;
        const Snapshot before = snapshot();

        game.packList = {"good", c.name};
        game.packIndex = 1;
        EXPECT_FALSE(preparePack(PackStart::ChosenLevel)) << c.why;
        EXPECT_EQ(game.packFile, nullptr) << c.why << ": the previous pack file is closed";
        // The paths already name the pack that failed, although the level and records are still
        // those of the good one.
        EXPECT_EQ(game.packPath, "./kubrill/" + c.name + ".lpk") << c.why;
        EXPECT_EQ(game.recordsPath, "./kubrill/" + c.name + ".scd") << c.why;
        expectUnchanged(before, c.why);

        // With no pack open no level can start: restart, previous, next all do nothing.
        for (int32_t level : {-1, 0, 1, 2})
            EXPECT_FALSE(setUpLevel(level)) << c.why << ", level " << level;
        // The board still holds the good pack's level, but without an open file it does not count
        // as being in play.
        EXPECT_FALSE(levelInPlay());
        expectUnchanged(before, c.why);
    }
}

// With no name to build from, the path stays empty, unlike for a missing pack, where it names the
// file that was tried.
TEST_F(LevelPackTest, EmptyPackListOpensNothing)
{
    game.packList.clear();
    const Snapshot before = snapshot();
    EXPECT_FALSE(preparePack(PackStart::ChosenLevel));
    EXPECT_FALSE(preparePack(PackStart::FirstWithoutRecord));
    EXPECT_EQ(game.packFile, nullptr);
    EXPECT_EQ(game.packPath, "");
    expectUnchanged(before, "empty pack list");
}

TEST_F(LevelPackTest, PackWithoutACompleteLevelStartsNoLevel)
{
    writePack("good", {namedLevel("Good")});
    choosePack("good");
    ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
    ASSERT_TRUE(setUpLevel(0));

    // Each of these sizes holds zero whole records: no bytes, one byte, and one byte less than a
    // record.
    for (size_t size : {size_t{0}, size_t{1}, size_t{LevelRecordSize - 1}}) {
        writeFile("kubrill/short.lpk", std::string(size, '\x02'));
        writeFile("kubrill/short.scd", recordBytes({7, 7}));
        game.packList = {"good", "short"};
        game.packIndex = 1;
        game.levelIndex = 0;
        EXPECT_FALSE(preparePack(PackStart::FirstWithoutRecord)) << size << " bytes";
        // The file itself did open; preparePack returns false only because there is no level in
        // it. That sets this case apart from a missing pack.
        EXPECT_NE(game.packFile, nullptr);
        EXPECT_EQ(game.levelCount, 0);
        EXPECT_TRUE(game.recordTable.empty()) << "records beyond the pack's levels are ignored";
        EXPECT_EQ(game.levelIndex, 0);
        EXPECT_FALSE(levelInPlay());
        // Nothing of the previous pack's level stays on the board.
        EXPECT_EQ(game.level.ground, Layer{});
        EXPECT_EQ(game.level.now.blockLayer, Layer{});
        EXPECT_EQ(game.level.title, "");
        EXPECT_FALSE(setUpLevel(0));
    }
}

TEST_F(LevelPackTest, EnormousPackIsCappedNotOverflowed)
{
    // A sparse file far larger than any pack: its level count would not fit the level index.
    writeFile("kubrill/huge.lpk", namedLevel("First"));
    // Extends the file to 2^40 bytes without writing them. The 1 has type off_t so that the shift
    // is done in that type and not in int.
    ASSERT_EQ(truncate("kubrill/huge.lpk", off_t{1} << 40), 0);
    choosePack("huge");
    ASSERT_TRUE(preparePack(PackStart::FirstWithoutRecord));
    EXPECT_EQ(game.levelCount, MaxLevelCount);
    EXPECT_EQ(game.recordTable.size(), static_cast<size_t>(MaxLevelCount));
    EXPECT_EQ(game.levelIndex, 0);
    ASSERT_TRUE(setUpLevel(MaxLevelCount - 1));
    EXPECT_EQ(game.level.title, "") << "a hole in the file reads as zero bytes";
    // Going back from the last level to the first shows that each level is read from its own
    // position, not from where the last read ended.
    ASSERT_TRUE(setUpLevel(0));
    EXPECT_EQ(game.level.title, "First");
}

}  // namespace
