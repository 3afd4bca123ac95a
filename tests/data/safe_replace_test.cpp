// The safe replacing writer behind "Save Records" and the level tool's --write: the old file
// survives every failure, and a save keeps what the player had (permission bits, links),
// refusing or succeeding wherever a plain overwrite of the file would.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/files.h"
#include "support/child_process.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;

const std::string OldBytes = "old records";
const std::string NewBytes = "new records!";

// Files a failed or finished save left behind besides those it was given.
std::vector<std::string> temporaryFiles(const std::string& folder)
{
    std::vector<std::string> stray;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(".new-") != std::string::npos)
            stray.push_back(entry.path().string());
    return stray;
}

mode_t modeOf(const std::string& path)
{
    struct stat status{};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

bool isLink(const std::string& path)
{
    struct stat status{};
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// One save situation. prepare runs in the case's own folder as the user who saves; the save
// writes `written`, and `checked` is the file that must then hold the new or the old bytes.
struct SaveCase {
    const char* name;
    std::function<void()> prepare;
    const char* written;
    const char* checked;
    bool savesAsRoot;
    bool savesAsUser;
    mode_t mode;            // the checked file's permission bits afterwards
    bool writtenStaysLink;  // the written path is a symbolic link before and after
};

void oldFile(const std::string& path, mode_t mode)
{
    writeFile(path, OldBytes);
    chmod(path.c_str(), mode);
}

const SaveCase saveCases[] = {
    {"keeps the permission bits", [] { oldFile("records.scd", 0640); }, "records.scd", "records.scd", true, true,
     0640, false},
    {"a new file gets 0666 less the umask", [] { umask(027); }, "records.scd", "records.scd", true, true, 0640,
     false},
    {"writes the target of a symbolic link and keeps the link",
     [] {
         fs::create_directories("real");
         oldFile("real/target.scd", 0604);
         fs::create_symlink("real/target.scd", "records.scd");
     },
     "records.scd", "real/target.scd", true, true, 0604, true},
    {"follows a chain of links",
     [] {
         oldFile("target.scd", 0644);
         fs::create_symlink("target.scd", "middle.scd");
         fs::create_symlink("middle.scd", "records.scd");
     },
     "records.scd", "target.scd", true, true, 0644, true},
    {"a folder that takes no temporary file: the file is written in place",
     [] {
         fs::create_directories("box");
         oldFile("box/records.scd", 0666);
         chmod("box", 0555);
     },
     "box/records.scd", "box/records.scd", true, true, 0666, false},
    {"a read-only file is refused, as a plain overwrite refuses it",
     [] { oldFile("records.scd", 0444); }, "records.scd", "records.scd", true, false, 0444, false},
    {"a read-only folder without the file: nothing can be made",
     [] {
         fs::create_directories("box");
         chmod("box", 0555);
     },
     "box/records.scd", "box/records.scd", true, false, 0644, false},
};

// Runs each case in a fresh folder, saving as the given user (root: uid 0), in a child process
// so that dropping privileges and the umask stay there. Returns whether the save succeeded.
bool saveInChild(const SaveCase& c, const std::string& folder, uid_t user)
{
    const int status = exitStatusOfChild([&] {
        if (user != 0 && geteuid() == 0 && (setgid(user) != 0 || setuid(user) != 0))
            return 2;
        if (chdir(folder.c_str()) != 0)
            return 3;
        umask(022);
        c.prepare();
        std::string error;
        const bool saved = replaceFileSafely(c.written, NewBytes, error);
        if (!saved && error.find(c.written) == std::string::npos && error.find("records.scd") == std::string::npos)
            return 4;  // the message must name the file
        chmod("box", 0755);  // let the parent look inside afterwards
        return saved ? 1 : 0;
    });
    EXPECT_TRUE(status == 0 || status == 1) << c.name << ": the child failed with " << status;
    return status == 1;
}

void checkCase(const SaveCase& c, const std::string& folder, bool expectSaved, bool saved, const char* who)
{
    const std::string checked = folder + "/" + c.checked;
    EXPECT_EQ(saved, expectSaved) << c.name << " (" << who << ")";
    if (expectSaved) {
        EXPECT_EQ(readFile(checked), NewBytes) << c.name << " (" << who << ")";
        EXPECT_EQ(modeOf(checked), c.mode) << c.name << " (" << who << ")";
    } else if (fileExists(checked)) {
        EXPECT_EQ(readFile(checked), OldBytes) << c.name << " (" << who << ")";
        EXPECT_EQ(modeOf(checked), c.mode) << c.name << " (" << who << ")";
    }
    if (c.writtenStaysLink) {
        EXPECT_TRUE(isLink(folder + "/" + c.written)) << c.name << " (" << who << ")";
    }
    EXPECT_TRUE(temporaryFiles(folder).empty()) << c.name << " (" << who << ")";
}

class SafeReplace : public TempDirTest {
protected:
    std::string caseFolder(const SaveCase& c, const char* who, uid_t owner)
    {
        const std::string folder = directory + "/" + who + "-" + std::to_string(&c - saveCases);
        fs::create_directories(folder);
        if (geteuid() == 0 && chown(folder.c_str(), owner, owner) != 0) {
            ADD_FAILURE() << "cannot hand " << folder << " to uid " << owner;
        }
        // The scratch folder above is private to its creator; the user must get through it.
        chmod(directory.c_str(), 0711);
        return folder;
    }
};

TEST_F(SafeReplace, KeepsWhatThePlayerHadAsAnUnprivilegedUser)
{
    // As root the test saves as the user nobody; as a user it saves as itself.
    const uid_t user = geteuid() == 0 ? 65534 : geteuid();
    for (const SaveCase& c : saveCases) {
        const std::string folder = caseFolder(c, "user", user);
        checkCase(c, folder, c.savesAsUser, saveInChild(c, folder, user), "user");
    }
}

TEST_F(SafeReplace, KeepsWhatThePlayerHadAsRoot)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may save where permissions refuse others; run the tests as root to cover it";
    for (const SaveCase& c : saveCases) {
        const std::string folder = caseFolder(c, "root", 0);
        checkCase(c, folder, c.savesAsRoot, saveInChild(c, folder, 0), "root");
    }
}

// Each way writing can fail: the old file stays byte for byte and no temporary file is left.
// Limits that hold for root too are set in a child.
TEST_F(SafeReplace, FailedSaveLeavesTheOldFileAsItWas)
{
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
        writeFile("kubrill/pack.scd", OldBytes);
        const int status = exitStatusOfChild([&] {
            c.breakSaving();
            std::string error;
            return replaceFileSafely("kubrill/pack.scd", NewBytes, error) ? 1 : 0;
        });
        EXPECT_EQ(status, 0) << c.name << ": the save must report failure";
        EXPECT_EQ(readFile("kubrill/pack.scd"), OldBytes) << c.name;
        EXPECT_TRUE(temporaryFiles("kubrill").empty()) << c.name;
    }
}

TEST_F(SafeReplace, AFolderInPlaceOfTheFileIsNeitherReplacedNorLost)
{
    writeFile("kubrill/pack.scd/keep", "kept");
    std::string error;
    EXPECT_FALSE(replaceFileSafely("kubrill/pack.scd", NewBytes, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_EQ(readFile("kubrill/pack.scd/keep"), "kept");
    EXPECT_TRUE(temporaryFiles("kubrill").empty());
}

}  // namespace
