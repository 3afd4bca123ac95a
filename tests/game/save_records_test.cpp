// Records in the game: read with a pack, kept in memory, and saved safely from the in-game menu.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/records.h"
#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/session.h"

namespace {

namespace fs = std::filesystem;

class RecordsTest : public GameTest {
protected:
    // Opens ./kubrill/NAME.lpk with `levels` levels (and the records file as it is on disk).
    void openPackOf(const std::string& name, int levels)
    {
        writePack(name, std::vector<std::string>(static_cast<size_t>(levels), levelRecord("L", Layer{})));
        game.packList = {name};
        game.packIndex = 0;
        game.levelIndex = 0;
        preparePack(PackStart::ChosenLevel);
        ASSERT_NE(game.packFile, nullptr);
    }

    // Saves and gives what was printed on standard output.
    static std::string saveAndCapture()
    {
        testing::internal::CaptureStdout();
        saveRecords();
        return testing::internal::GetCapturedStdout();
    }

    // Names of the files in the data folder that are neither packs nor records: a left-over temporary file.
    static std::vector<std::string> strayFiles()
    {
        std::vector<std::string> stray;
        for (const auto& entry : fs::directory_iterator("kubrill")) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".lpk" && extension != ".scd")
                stray.push_back(entry.path().filename().string());
        }
        return stray;
    }
};

TEST_F(RecordsTest, PackWithoutRecordsFileHasNoRecordsWhateverThePreviousHeld)
{
    writeFile("kubrill/old.scd", recordBytes({9, 9, 9, 9}));
    openPackOf("old", 4);
    ASSERT_EQ(game.recordTable, (RecordTable{9, 9, 9, 9}));

    openPackOf("new", 2);
    EXPECT_EQ(game.recordTable, (RecordTable{0, 0}));

    // A folder in place of the records file reads as no records too.
    fs::create_directories("kubrill/odd.scd");
    openPackOf("odd", 2);
    EXPECT_EQ(game.recordTable, (RecordTable{0, 0}));
}

TEST_F(RecordsTest, RecordOfAndSetRecordStayInsideTheTable)
{
    writeFile("kubrill/pack.scd", recordBytes({4, 5}));
    openPackOf("pack", 2);
    EXPECT_EQ(recordOf(1), 5);
    for (int32_t outside : {-1, 2, 1000}) {
        EXPECT_EQ(recordOf(outside), 0) << outside;
        setRecord(outside, 77);
    }
    setRecord(0, 3);
    EXPECT_EQ(game.recordTable, (RecordTable{3, 5}));
}

TEST_F(RecordsTest, SavePrintsThePathAndWritesTwoBytesPerLevel)
{
    openPackOf("pack", 3);
    setRecord(0, 300);
    setRecord(2, 12);
    EXPECT_EQ(saveAndCapture(), "./kubrill/pack.scd\n\r");
    EXPECT_EQ(readFile("kubrill/pack.scd"), std::string("\x2c\x01\x00\x00\x0c\x00", 6));
    EXPECT_TRUE(strayFiles().empty());

    // Read back by the next opening.
    openPackOf("pack", 3);
    EXPECT_EQ(game.recordTable, (RecordTable{300, 0, 12}));
}

TEST_F(RecordsTest, SaveRewritesALongerFileWithExactlyItsLevels)
{
    writeFile("kubrill/pack.scd", recordBytes({1, 2, 3, 4, 5, 6}));
    openPackOf("pack", 2);
    setRecord(1, 7);
    saveAndCapture();
    EXPECT_EQ(readFile("kubrill/pack.scd"), recordBytes({1, 7}));
}

TEST_F(RecordsTest, SaveOfAPackWithoutLevelsLeavesAnEmptyFile)
{
    writeFile("kubrill/short.lpk", "too short for a level");
    writeFile("kubrill/short.scd", recordBytes({5, 6}));
    game.packList = {"short"};
    preparePack(PackStart::ChosenLevel);
    ASSERT_NE(game.packFile, nullptr);
    ASSERT_EQ(game.levelCount, 0);
    EXPECT_EQ(saveAndCapture(), "./kubrill/short.scd\n\r");
    EXPECT_TRUE(fileExists("kubrill/short.scd"));
    EXPECT_EQ(readFile("kubrill/short.scd"), "");
}

TEST_F(RecordsTest, SaveWhileNoPackIsOpenWritesNothing)
{
    // Before any pack opened.
    EXPECT_EQ(saveAndCapture(), "\n\r");

    // After a pack did not open: the paths name the missing pack, the table is the old pack's.
    writeFile("kubrill/good.scd", recordBytes({4, 4}));
    openPackOf("good", 2);
    setRecord(0, 1);
    game.packList = {"good", "missing"};
    game.packIndex = 1;
    EXPECT_FALSE(preparePack(PackStart::ChosenLevel));
    EXPECT_EQ(saveAndCapture(), "./kubrill/missing.scd\n\r");
    EXPECT_FALSE(fileExists("kubrill/missing.scd"));
    EXPECT_EQ(readFile("kubrill/good.scd"), recordBytes({4, 4}));
    EXPECT_TRUE(strayFiles().empty());
}

TEST_F(RecordsTest, SavedFileIsAsReadableAsAnyOtherFile)
{
    // The temporary file that becomes the records file must not stay private to its owner.
    const mode_t previousMask = umask(022);
    openPackOf("pack", 1);
    saveAndCapture();
    umask(previousMask);
    struct stat status;
    ASSERT_EQ(stat("kubrill/pack.scd", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

}  // namespace
