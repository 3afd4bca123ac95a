// Records files: reading them with a pack, saving them safely, and every failure on the way.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/child_process.h"
#include "data/packs.h"
#include "data/records.h"
#include "game/game_fixture.h"
#include "game/game_state.h"

namespace {

namespace fs = std::filesystem;

class RecordsTest : public TempDirTest {
protected:
    // Opens ./kubrill/NAME.lpk with `levels` levels (and the records file as it is on disk).
    void openPackOf(const std::string& name, int levels)
    {
        writePack(name, std::vector<std::string>(static_cast<size_t>(levels), levelRecord("L", Layer{})));
        game.packList = {name};
        game.packIndex = 0;
        game.levelIndex = 0;
        preparePack(0);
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

TEST_F(RecordsTest, ReadsTheFirstTwoBytesPerLevel)
{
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
        openPackOf("pack", 3);
        EXPECT_EQ(game.recordTable, c.expected) << c.name;
    }
}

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
    preparePack(0);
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
    EXPECT_FALSE(preparePack(0));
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

// Each way saving can fail after the path line: the old records file stays byte for
// byte and no temporary file is left. Limits that hold for root too are set in a child.
TEST_F(RecordsTest, FailedSaveLeavesTheOldFileAsItWas)
{
    const std::string oldRecords = recordBytes({11, 22, 33, 44, 55});
    const struct {
        const char* name;
        std::function<void()> breakSaving;
    } cases[] = {
        {"the write fails: file size limit",
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{3, 3};
             setrlimit(RLIMIT_FSIZE, &limit);
         }},
        {"no temporary file can be made: no free file descriptor",
         [] {
             const rlimit limit{0, 0};
             setrlimit(RLIMIT_NOFILE, &limit);
         }},
    };
    for (const auto& c : cases) {
        writeFile("kubrill/pack.scd", oldRecords);
        openPackOf("pack", 3);
        setRecord(0, 1);
        const int status = exitStatusOfChild([&] {
            c.breakSaving();
            saveRecords();
            return replaceFileSafely(game.recordsPath, recordsFileBytes(game.recordTable)) ? 1 : 0;
        });
        EXPECT_EQ(status, 0) << c.name << ": the save must report failure";
        EXPECT_EQ(readFile("kubrill/pack.scd"), oldRecords) << c.name;
        EXPECT_TRUE(strayFiles().empty()) << c.name;
        resetGameState();
    }
}

TEST_F(RecordsTest, RenameOntoAFolderFailsWithoutLeftovers)
{
    // The records path names a folder holding a file: it can be neither replaced nor lost.
    writeFile("kubrill/pack.scd/keep", "kept");
    openPackOf("pack", 2);
    setRecord(0, 5);
    EXPECT_FALSE(replaceFileSafely(game.recordsPath, recordsFileBytes(game.recordTable)));
    saveAndCapture();
    EXPECT_EQ(readFile("kubrill/pack.scd/keep"), "kept");
    EXPECT_TRUE(strayFiles().empty());
}

}  // namespace
