// What our layouts add to the console's game, and gp2x does not: the menu control closing the
// menu, the controls card on the title and in play, and a quit request leaving the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/controls_card.h"
#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/handover.h"
#include "game/menus.h"
#include "game/play_loop.h"
#include "game/session.h"
#include "game/startup.h"
#include "gfx/controls_card.h"
#include "gfx/layout.h"
#include "input/clock.h"
#include "input/controls.h"

namespace fs = std::filesystem;

namespace {

class ConveniencesTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The card opens the font at the sizes it needs from the working directory, as the game does.
        fs::copy_file(GLISSADE_FONT_FILE, "VeraBd.ttf");
        writePack("one", {levelRecord("One", std::vector<std::string>{"R.r"})});
        game.packList = {"one"};
        ASSERT_TRUE(preparePack(PackStart::ChosenLevel));
        ASSERT_TRUE(setUpLevel(0));
    }

    // Holds the slot from the next pass on, as a new press.
    static void pressInPlay(int slot)
    {
        game.controls.fill(0);
        game.playRepeat.see(game.controls, currentTicks());
        game.controls[slot] = 1;
    }

    // Lets go of a slot after `after` ms, then presses `next` `after` ms later.
    static void releaseThenPress(int slot, int next, uint32_t after)
    {
        const uint32_t at = currentTicks() + after;
        atSimulatedTick(at, [slot, next, at, after] {
            game.controls[slot] = 0;
            atSimulatedTick(at + after, [next] { game.controls[next] = 1; });
        });
    }

    static uint32_t imagePixel(SDL_Surface* image, int x, int y)
    {
        SDL_LockSurface(image);
        const auto* row = static_cast<const uint8_t*>(image->pixels) + y * image->pitch;
        const uint16_t value = reinterpret_cast<const uint16_t*>(row)[x];
        SDL_UnlockSurface(image);
        uint8_t r, g, b;
        SDL_GetRGB(value, image->format, &r, &g, &b);
        return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }

    static bool cardShown() { return pixelAt(ControlsCardPanel.x, ControlsCardPanel.y) == rgb(28, 32, 64); }
};

TEST_F(ConveniencesTest, MenuControlPressedAgainClosesTheMenuOnlyInOurLayouts)
{
    const struct {
        const ButtonLayout* layout;
        int line;
    } cases[] = {
        {&Gp2xLayout, MenuSaveRecords},  // the menu stays until Space chooses its first line
        {&DinguxLayout, MenuClosed},
        {&MiyooLayout, MenuClosed},
        {&PcLayout, MenuClosed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout->name);
        game.buttonLayout = c.layout;
        game.controls.fill(0);
        game.controls[CtlMenu] = 1;
        // Let go, pressed again; Space later, for a menu still open.
        const uint32_t at = currentTicks() + 30;
        atSimulatedTick(at, [at] {
            game.controls[CtlMenu] = 0;
            atSimulatedTick(at + 30, [at] {
                game.controls[CtlMenu] = 1;
                atSimulatedTick(at + 400, [] { game.controls[CtlPush] = 1; });
            });
        });
        EXPECT_EQ(runGameMenu().line, c.line);
    }
}

TEST_F(ConveniencesTest, MenuClosedByItsControlLeavesTheGameAsItWasAndDoesNotOpenAgainWhileHeld)
{
    game.buttonLayout = &PcLayout;
    game.level.now.cursor = {1, 0};
    const LevelPosition before = game.level.now;
    pressInPlay(CtlMenu);
    releaseThenPress(CtlMenu, CtlMenu, 30);
    playLoopPass();
    EXPECT_EQ(game.level.now, before);
    ASSERT_EQ(game.controls[CtlMenu], 1) << "the press that closed the menu is held still";

    // A menu opened again now would take Space as "Save Records".
    const uint32_t start = currentTicks();
    atSimulatedTick(start + 200, [] { game.controls[CtlPush] = 1; });
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    while (currentTicks() - start < 500)
        playLoopPass();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the held menu control opened the menu again";
    EXPECT_FALSE(fileExists("kubrill/one.scd"));
    EXPECT_EQ(game.level.now, before);
}

// The card lists the layout's controls as --help does, each row on the help's line for it.
TEST_F(ConveniencesTest, CardRowsAreTheHelpsRows)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    printHelp(out);
    std::fclose(out);
    std::istringstream help(std::string(text, size));
    std::free(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(help, line);)
        lines.push_back(line);

    for (int i = 0; i < ButtonLayoutCount; ++i) {
        const ButtonLayout& layout = *ButtonLayouts[i];
        const std::vector<CardRow> rows = controlsCardRows(layout);
        EXPECT_EQ(hasControlsCard(layout), !controlsCardHint(layout).empty()) << layout.name;
        if (!hasControlsCard(layout))
            continue;
        EXPECT_EQ(rows.size(), std::size(Controls)) << layout.name << ": every control has a key in our layouts";
        size_t at = 0;
        while (at < lines.size() && lines[at].rfind(std::string(layout.name) + ": ", 0) != 0)
            ++at;
        for (const CardRow& row : rows) {
            bool found = false;
            for (size_t k = at; k < lines.size() && !found; ++k)
                found = lines[k].rfind("  " + row.does + " ", 0) == 0 && lines[k].find(row.keys) != std::string::npos;
            EXPECT_TRUE(found) << layout.name << ": no help line for " << row.keys << " / " << row.does;
        }
    }
    EXPECT_EQ(controlsCardHint(PcLayout), "F1: controls");
    EXPECT_EQ(controlsCardHint(DinguxLayout), "Start: controls");
}

TEST_F(ConveniencesTest, CardStaysInsideItsPanelInEveryLayout)
{
    const uint32_t background = rgb(255, 0, 255);
    for (int i = 0; i < ButtonLayoutCount; ++i) {
        const ButtonLayout& layout = *ButtonLayouts[i];
        if (!hasControlsCard(layout))
            continue;
        SCOPED_TRACE(layout.name);
        SDL_FillRect(game.display, nullptr, SDL_MapRGB(game.display->format, 255, 0, 255));
        drawControlsCard(game.display, game.images, "Controls", controlsCardRows(layout), "Any key closes this card");
        int outside = 0, text = 0;
        const SDL_Rect& panel = ControlsCardPanel;
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) {
                const bool inPanel = x >= panel.x && x < panel.x + panel.w && y >= panel.y && y < panel.y + panel.h;
                const uint32_t pixel = pixelAt(x, y);
                if (!inPanel && pixel != background)
                    ++outside;
                if (inPanel && pixel == rgb(150, 24, 24))
                    ++text;
            }
        EXPECT_EQ(outside, 0) << "the card drew outside its panel";
        EXPECT_GT(text, 500) << "too few key letters on the card";
    }
}

TEST_F(ConveniencesTest, StartShowsTheCardInPlayAndTheNextPressOnlyClosesIt)
{
    game.buttonLayout = &PcLayout;
    game.level.now.cursor = {5, 5};
    const LevelPosition before = game.level.now;
    pressInPlay(CtlStart);
    bool shownWhileOpen = false;
    // Start let go, then Left pressed: it closes the card and moves nothing; then let go.
    const uint32_t at = currentTicks() + 30;
    atSimulatedTick(at, [at, &shownWhileOpen] {
        game.controls[CtlStart] = 0;
        atSimulatedTick(at + 30, [at, &shownWhileOpen] {
            shownWhileOpen = cardShown();
            game.controls[CtlLeft] = 1;
            atSimulatedTick(at + 300, [] { game.controls[CtlLeft] = 0; });
        });
    });
    playLoopPass();
    EXPECT_TRUE(shownWhileOpen);
    EXPECT_EQ(game.controls[CtlLeft], 0) << "the card returned before the closing press was let go";
    EXPECT_EQ(game.level.now, before) << "the press that closed the card moved the cursor";
    EXPECT_FALSE(cardShown()) << "the play screen was not drawn again";

    // In gp2x, Start does nothing.
    game.buttonLayout = &Gp2xLayout;
    pressInPlay(CtlStart);
    playLoopPass();
    EXPECT_FALSE(cardShown());
}

TEST_F(ConveniencesTest, TitleShowsTheHintAndTheCardOnlyInOurLayouts)
{
    // Inside the hint's line, in the middle of the screen.
    const int hintX = ScreenWidth / 2, hintTop = TitleHintY, hintBottom = TitleHintY + 14;
    auto hintDrawn = [&] {
        for (int y = hintTop; y < hintBottom; ++y)
            for (int x = hintX - 30; x < hintX + 30; ++x)
                if (pixelAt(x, y) != imagePixel(game.images.imgTitle, x, y))
                    return true;
        return false;
    };
    for (const ButtonLayout* layout : {&Gp2xLayout, &PcLayout}) {
        SCOPED_TRACE(layout->name);
        game.buttonLayout = layout;
        game.controls.fill(0);
        game.lastInputTick = currentTicks();
        // Start pressed and let go, Down pressed (closing the card where there is one) and let
        // go, then Space.
        bool cardWhileOpen = false;
        const uint32_t at = currentTicks() + 20;
        atSimulatedTick(at, [at, &cardWhileOpen] {
            game.controls[CtlStart] = 1;
            atSimulatedTick(at + 20, [at, &cardWhileOpen] {
                game.controls[CtlStart] = 0;
                atSimulatedTick(at + 40, [at, &cardWhileOpen] {
                    cardWhileOpen = cardShown();
                    game.controls[CtlDown] = 1;
                    atSimulatedTick(at + 140, [at] {
                        game.controls[CtlDown] = 0;
                        atSimulatedTick(at + 500, [] { game.controls[CtlPush] = 1; });
                    });
                });
            });
        });
        const int line = runTitleMenu();
        EXPECT_EQ(cardWhileOpen, layout == &PcLayout);
        EXPECT_EQ(hintDrawn(), layout == &PcLayout);
        EXPECT_FALSE(cardShown()) << "the title was not drawn again";
        // In gp2x Down moves the pointer; in pc it closed the card and did nothing else.
        EXPECT_EQ(line, layout == &PcLayout ? 0 : 1);
    }
}

TEST_F(ConveniencesTest, QuitRequestLeavesWithStatusZeroOnlyWhereTheLayoutSaysSo)
{
    ASSERT_FALSE(fileExists("/usr/gp2x/gp2xmenu")) << "this test expects a machine without the console's menu program";
    for (int i = 0; i < ButtonLayoutCount; ++i) {
        const ButtonLayout& layout = *ButtonLayouts[i];
        SCOPED_TRACE(layout.name);
        EXPECT_EXIT(
            {
                onQuitRequest(exitToSystemMenu);
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                pollControls(game.controls, layout);
                std::_Exit(3);
            },
            ::testing::ExitedWithCode(&layout == &Gp2xLayout ? 3 : 0), "");
    }
}

}  // namespace
