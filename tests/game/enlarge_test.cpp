// The enlargement of the 320x240 frame onto a larger framebuffer, in the dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/game_state.h"
#include "gfx/enlarge.h"
#include "gfx/images.h"
#include "gfx/layout.h"

namespace {

class EnlargeTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            SDL_Init(SDL_INIT_VIDEO);
    }
    // The next test finds the game's own 320x240 display again.
    void TearDown() override
    {
        SDL_Surface* display = SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, 0);
        if (game.display)
            game.display = display;
    }
};

uint32_t rawAt(SDL_Surface* surface, int x, int y)
{
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    if (surface->format->BytesPerPixel == 2)
        return reinterpret_cast<const uint16_t*>(row)[x];
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// A frame whose every pixel differs from its neighbours, so that a shifted or doubled
// column or row shows.
void fillWithPattern(SDL_Surface* frame)
{
    for (int y = 0; y < frame->h; ++y)
        for (int x = 0; x < frame->w; ++x) {
            auto* row = static_cast<uint8_t*>(frame->pixels) + y * frame->pitch;
            const uint32_t value = 1 + static_cast<uint32_t>(x) * 251u + static_cast<uint32_t>(y) * 7u;
            if (frame->format->BytesPerPixel == 2)
                reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(value);
            else
                reinterpret_cast<uint32_t*>(row)[x] = value;
        }
}

// How many screen pixels differ from the frame enlarged by factor at (left, top), black around it.
int wrongPixels(SDL_Surface* frame, SDL_Surface* screen, int factor, int left, int top)
{
    int wrong = 0;
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x) {
            const bool inside = x >= left && x < left + frame->w * factor && y >= top && y < top + frame->h * factor;
            const uint32_t expected = inside ? rawAt(frame, (x - left) / factor, (y - top) / factor) : 0;
            wrong += rawAt(screen, x, y) != expected;
        }
    return wrong;
}

TEST_F(EnlargeTest, LargestWholeFactorThatFitsBothWays)
{
    const struct {
        int width, height, factor;
    } cases[] = {
        {320, 240, 1}, {480, 320, 1}, {639, 480, 1}, {640, 479, 1}, {640, 480, 2}, {854, 480, 2},
        {720, 720, 2}, {960, 720, 3}, {1280, 720, 3}, {1920, 1080, 4}, {319, 240, 0}, {320, 239, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeEnlargement(c.width, c.height), c.factor) << c.width << "x" << c.height;
}

TEST_F(EnlargeTest, TheModeShownIsTheOneWhoseLinesTheScreenShows)
{
    const FramebufferMode vga32{640, 480, 32, 2560};
    const struct {
        const char* what;
        FramebufferMode before, after;
        int width, height;
    } cases[] = {
        // A DRM driver's framebuffer reports the smaller mode, but its lines stay 640 pixels wide.
        {"DRM emulation", vga32, {320, 240, 32, 2560}, 640, 480},
        {"DRM emulation at 16 bits", {854, 480, 16, 1708}, {320, 240, 16, 1708}, 854, 480},
        // A fixed panel refused 320x240: the library kept the larger mode.
        {"fixed panel", vga32, vga32, 640, 480},
        // A card that really switched: its lines shrank with the mode.
        {"real switch", {1024, 768, 16, 2048}, {320, 240, 16, 640}, 320, 240},
        {"switch with padded lines", {640, 480, 16, 1280}, {320, 240, 16, 1024}, 320, 240},
        {"a console's own panel", {320, 240, 16, 640}, {320, 240, 16, 640}, 320, 240},
        {"no depth reported", vga32, {320, 240, 0, 2560}, 320, 240},
    };
    for (const auto& c : cases) {
        const FramebufferMode shown = shownFramebufferMode(c.before, c.after);
        EXPECT_EQ(shown.width, c.width) << c.what;
        EXPECT_EQ(shown.height, c.height) << c.what;
    }
}

TEST_F(EnlargeTest, FlippedFrameFillsTheScreenNearestNeighbourCentredOnBlack)
{
    const struct {
        int width, height, factor, left, top;
    } screens[] = {
        {640, 480, 2, 0, 0},    // the common handheld panel: no border
        {854, 480, 2, 107, 0},  // wide: black left and right
        {720, 720, 2, 40, 120}, // square: black all round
        {1280, 720, 3, 160, 0},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        SDL_Surface* frame = openEnlargedDisplay(s.width, s.height);
        ASSERT_NE(frame, nullptr);
        SDL_Surface* screen = SDL_GetVideoSurface();
        ASSERT_EQ(screen->w, s.width);
        ASSERT_EQ(screen->h, s.height);
        EXPECT_EQ(frame->w, ScreenWidth);
        EXPECT_EQ(frame->h, ScreenHeight);
        EXPECT_EQ(frame->format->BitsPerPixel, screen->format->BitsPerPixel);
        EXPECT_EQ(wrongPixels(frame, screen, 1, s.width, s.height), 0) << "opened black";

        fillWithPattern(frame);
        flipDisplay(frame);
        EXPECT_EQ(wrongPixels(frame, screen, s.factor, s.left, s.top), 0);
        // A later frame replaces the middle and leaves the borders black.
        SDL_FillRect(frame, nullptr, 0x1234);
        flipDisplay(frame);
        EXPECT_EQ(wrongPixels(frame, screen, s.factor, s.left, s.top), 0);
        SDL_FreeSurface(frame);
    }
}

TEST_F(EnlargeTest, FourBytePixelsAndOddFactorsAlike)
{
    SDL_Surface* frame = SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth, ScreenHeight, 32, 0xff0000, 0xff00, 0xff, 0);
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 1000, 760, 32, 0xff0000, 0xff00, 0xff, 0);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(screen, nullptr);
    SDL_FillRect(screen, nullptr, 0);
    fillWithPattern(frame);
    enlargeFrame(frame, screen, 3);
    EXPECT_EQ(wrongPixels(frame, screen, 3, 20, 20), 0);
    SDL_FreeSurface(frame);
    SDL_FreeSurface(screen);
}

TEST_F(EnlargeTest, ScreensTooSmallToEnlargeKeepThe320x240Display)
{
    for (const auto& size : {std::pair{480, 320}, std::pair{320, 240}, std::pair{639, 479}}) {
        EXPECT_EQ(openEnlargedDisplay(size.first, size.second), nullptr) << size.first << "x" << size.second;
        SDL_Surface* screen = SDL_GetVideoSurface();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->w, ScreenWidth);
        EXPECT_EQ(screen->h, ScreenHeight);
    }
}

TEST_F(EnlargeTest, NothingChangesOutsideTheFramebufferDriver)
{
    // Under X, or here in the dummy driver, the game keeps its 320x240 display and flips it itself.
    SDL_Surface* display = SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, 0);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(enlargedDisplayIfLarger(display, FramebufferMode{640, 480, 32, 2560}), display);
    EXPECT_EQ(SDL_GetVideoSurface(), display);
}

}  // namespace
