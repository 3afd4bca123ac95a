// The title plate that a level shows when it starts.
#include <string>

#include "game/board_screen_pictures.h"
#include "game/game_fixture.h"
#include "game/screens.h"
#include "game/session.h"
#include "gfx/board_screen.h"
#include "gfx/layout.h"

namespace {

using TitlePlateTest = PatternedArtTest;

bool onPlate(int x, int y)
{
    return x >= TitlePlateScreenX && x < TitlePlateScreenX + TitlePlate.w && y >= TitlePlateScreenY &&
           y < TitlePlateScreenY + TitlePlate.h;
}

// Pixels that are neither the plate (with the title's glyphs in black over it) nor,
// elsewhere, the board screen as composed without a plate (again with the glyphs over it).
int pixelsOtherThanPlateAndTitle(const ScreenPixels& shown, const ScreenPixels& boardScreen, const TextMask& title)
{
    const Uint16 black = displayColour(0, 0, 0);
    int wrong = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            Uint16 expected = boardScreen[y * ScreenWidth + x];
            if (onPlate(x, y))
                expected = rawPixel(game.images.imgMessages, TitlePlate.x + x - TitlePlateScreenX,
                                    TitlePlate.y + y - TitlePlateScreenY);
            if (title.covers(x, y))
                expected = black;
            wrong += shown[y * ScreenWidth + x] != expected;
        }
    }
    return wrong;
}

TEST_F(TitlePlateTest, PlateAt51By107WithTheTitleInBlackAt57By112)
{
    const std::string titles[] = {
        "Warm Up",
        "Sixteen letters!",            // a full title field, which runs past the plate's right edge
        "Caf\xe9 cr\xe8me \xbd\xd7\xbf",  // Latin-1 bytes show their Latin-1 characters
        "",                            // an empty title: the plate alone, and no failure
    };
    for (const std::string& title : titles) {
        SCOPED_TRACE("title \"" + title + "\"");
        resetGameState();
        game.level.ground[cellIndex(5, 7)] = Stone;  // under the plate
        game.level.now.blockLayer[cellIndex(4, 7)] = RedBlock;
        game.level.now.cursor = Cursor{6, 7};
        game.level.title = title;
        drawBoardScreen();
        const ScreenPixels boardScreen = screenPixels();
        fillDisplay(displayColour(0, 255, 0));

        showTitlePlate();

        const TextMask mask(TitleTextX, TitleTextY, title);
        EXPECT_EQ(pixelsOtherThanPlateAndTitle(screenPixels(), boardScreen, mask), 0);
        EXPECT_EQ(mask.glyphPixels() > 0, !title.empty());
    }
}

TEST_F(TitlePlateTest, StartingALevelShowsItsBoardUnderItsTitlePlate)
{
    writePack("plates", {levelRecord("Corner Pocket", {"R......", "..r"})});
    game.packFile = std::fopen("kubrill/plates.lpk", "rb");
    ASSERT_NE(game.packFile, nullptr);
    game.levelCount = 1;
    game.level.now.turnCount = 12;
    // Holding the push control ends the plate's wait once its first 500 ms are over.
    game.controls[CtlPush] = 1;

    startLevel(0);

    EXPECT_EQ(game.level.title, "Corner Pocket");
    EXPECT_EQ(game.level.now.turnCount, 0);
    const ScreenPixels shown = screenPixels();
    drawBoardScreen();
    const ScreenPixels boardScreen = screenPixels();
    const TextMask mask(TitleTextX, TitleTextY, "Corner Pocket");
    EXPECT_EQ(pixelsOtherThanPlateAndTitle(shown, boardScreen, mask), 0);
}

}  // namespace
