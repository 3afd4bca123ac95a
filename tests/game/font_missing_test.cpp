// Start-up without the font file: status 1, one line, nothing left allocated; and the
// image set when the font is missing.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/game_fixture.h"
#include "gfx/images.h"
#include "support/target_program.h"

namespace {

namespace fs = std::filesystem;

struct ChildResult {
    int status = -1;
    std::string out, err;
};

// Runs the game, through a wrapper command such as valgrind, in the working directory.
ChildResult runGameIn(const std::string& wrapper)
{
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL 120 " + wrapper + " " +
                                targetProgramShellCommand(GLISSADE_BINARY) + " </dev/null >child.out 2>child.err";
    const int raw = std::system(command.c_str());
    ChildResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readFile("child.out");
    result.err = readFile("child.err");
    return result;
}

using FontMissingTest = GameTest;

// The message and the status are checked with the other start-up failures; here the
// run goes under valgrind, which must find every allocation freed on the way out.
TEST_F(FontMissingTest, GameStopsWithoutLeavingAnythingAllocated)
{
    if (targetProgramsAreEmulated())
        GTEST_SKIP() << "valgrind would watch the emulator's memory, not the game's: native builds only";
    ASSERT_FALSE(fileExists("VeraBd.ttf"));
    const ChildResult result = runGameIn(
        "valgrind -q --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all --error-exitcode=9");
    EXPECT_EQ(result.status, 1) << "9 means valgrind found a leak or a memory error:\n" << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line, and nothing from valgrind: " << result.err;
    // The line names the file and the folder it was looked for in.
    EXPECT_NE(result.err.find("VeraBd.ttf in " + fs::current_path().string()), std::string::npos) << result.err;
}

// Loading without the font leaves the font handle empty, and releasing then frees the
// images and closes no font. The suite's artwork is loaded again afterwards.
class AssetsWithoutFontTest : public ScreenTest {
protected:
    void TearDown() override
    {
        fs::copy_file(GLISSADE_FONT_FILE, "VeraBd.ttf");
        releaseAssets(game.images);
        loadAssets(game.images);
        ScreenTest::TearDown();
    }
};

TEST_F(AssetsWithoutFontTest, LoadingReportsTheMissingFontAndReleasingClosesNoFont)
{
    releaseAssets(game.images);
    EXPECT_FALSE(loadAssets(game.images));
    const ImageSet& images = game.images;
    EXPECT_EQ(images.hudFont, nullptr);
    for (SDL_Surface* image : {images.imgBoardBackground, images.imgTitle, images.imgPointer, images.imgTiles,
                               images.imgSidePanel, images.imgCursor, images.imgMessages, images.imgGameMenu,
                               images.imgMarks}) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->format->BitsPerPixel, game.display->format->BitsPerPixel);
    }
    releaseAssets(game.images);
    releaseAssets(game.images);  // a second release finds nothing left to free
    EXPECT_EQ(images.imgBoardBackground, nullptr);
    EXPECT_EQ(images.imgGameMenu, nullptr);
    EXPECT_EQ(images.imgMarks, nullptr);
    EXPECT_EQ(images.hudFont, nullptr);
}

}  // namespace
