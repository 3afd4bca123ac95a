// Shared test fixture: temporary working directories and the headless display.
#include "game/game_fixture.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "game/play_loop.h"
#include "gfx/images.h"
#include "gfx/layout.h"
#include "input/clock.h"
#include "input/controls.h"
#include "input/rest.h"

namespace fs = std::filesystem;

namespace {
// Far from 0, so that a lastInputTick of 0 at program start lies long before every reading.
constexpr uint32_t SimulatedStart = 1000000;
uint32_t simulatedNow = SimulatedStart;
uint32_t actionTick = 0;
std::function<void()> pendingAction;
std::vector<RestTaken> rests;
// A rest further ahead than this is a rest until input.
constexpr uint32_t LongestTimedRest = 60000;
}  // namespace

uint32_t simulatedTicks()
{
    ++simulatedNow;
    if (pendingAction && simulatedNow - actionTick < 0x80000000u) {
        const std::function<void()> action = std::move(pendingAction);
        pendingAction = nullptr;
        action();
    }
    return simulatedNow;
}

void atSimulatedTick(uint32_t tick, std::function<void()> action)
{
    actionTick = tick;
    pendingAction = std::move(action);
}

void simulatedRest(uint32_t, bool) { simulatedTicks(); }

void sleepingRest(uint32_t dueTick, bool wakeOnInput)
{
    rests.push_back({simulatedTicks(), dueTick, wakeOnInput});
    if (wakeOnInput && SDL_PeepEvents(nullptr, 256, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0)
        return;
    if (tickReached(simulatedNow, dueTick))
        return;
    const bool untilInput = dueTick - simulatedNow > LongestTimedRest;
    const bool actionOnTheWay = pendingAction && (untilInput || actionTick - simulatedNow < dueTick - simulatedNow);
    if (!actionOnTheWay && untilInput)
        return;
    // Straight on to the next thing that happens: the due tick, or the test's action on the
    // way, which stands for something the player does and so ends the rest (the read that
    // reaches its tick runs it).
    simulatedNow = (actionOnTheWay ? actionTick : dueTick) - 1;
    simulatedTicks();
}

const std::vector<RestTaken>& restsTaken() { return rests; }

void GameTest::SetUp()
{
    TempDirTest::SetUp();
    resetGameState();
    simulatedNow = SimulatedStart;
    pendingAction = nullptr;
    rests.clear();
    useTickSource(simulatedTicks);
    useRest(simulatedRest);
}

void GameTest::TearDown()
{
    useTickSource(nullptr);
    useRest(nullptr);
    resetGameState();
    TempDirTest::TearDown();
}

void ScreenTest::SetUpTestSuite()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!game.display) {
        SDL_Init(SDL_INIT_VIDEO);
        game.display = SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, 0);
        TTF_Init();
    }
    // The font is looked up in the working directory; the suite loads it from a copy there.
    const fs::path here = fs::current_path();
    char pattern[] = "/tmp/glissade-font-XXXXXX";
    fs::current_path(mkdtemp(pattern));
    fs::copy_file(GLISSADE_FONT_FILE, "VeraBd.ttf");
    releaseAssets(game.images);
    loadAssets(game.images);
    fs::current_path(here);
    fs::remove_all(pattern);
}

void ScreenTest::TearDownTestSuite() { releaseAssets(game.images); }

void ScreenTest::SetUp()
{
    GameTest::SetUp();
    ASSERT_NE(game.display, nullptr);
    ASSERT_NE(game.images.hudFont, nullptr);
}

uint32_t ScreenTest::pixelAt(int x, int y)
{
    SDL_Surface* screen = game.display;
    SDL_LockSurface(screen);
    const auto* row = static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch;
    const uint16_t value = reinterpret_cast<const uint16_t*>(row)[x];
    SDL_UnlockSurface(screen);
    uint8_t r, g, b;
    SDL_GetRGB(value, screen->format, &r, &g, &b);
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

// A colour as the 16-bit display stores it, read back the way pixelAt reads.
uint32_t ScreenTest::rgb(uint8_t r, uint8_t g, uint8_t b)
{
    const Uint32 value = SDL_MapRGB(game.display->format, r, g, b);
    uint8_t rr, gg, bb;
    SDL_GetRGB(value, game.display->format, &rr, &gg, &bb);
    return (uint32_t{rr} << 16) | (uint32_t{gg} << 8) | bb;
}

std::vector<uint8_t> ScreenTest::displayPixels()
{
    SDL_Surface* screen = game.display;
    SDL_LockSurface(screen);
    const auto* first = static_cast<const uint8_t*>(screen->pixels);
    std::vector<uint8_t> pixels(first, first + screen->pitch * screen->h);
    SDL_UnlockSurface(screen);
    return pixels;
}

void ScreenTest::passHolding(std::initializer_list<int> slots)
{
    game.controls.fill(0);
    for (int slot : slots)
        game.controls[slot] = 1;
    game.lastInputTick = currentTicks() - 1000;
    playLoopPass();
    game.controls.fill(0);
}
