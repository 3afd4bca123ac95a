// Shared fixture of the game's tests: a scratch working directory per test with the game
// state reset, and (for tests that draw) the display and artwork in the dummy video driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "game/game_state.h"
#include "support/board_rows.h"
#include "support/scratch.h"

// The game tests' clock: it moves one millisecond with every read, so every wait of the game
// ends after as many reads as it lasts milliseconds, without sitting through it.
uint32_t simulatedTicks();
// Calls action once, on the first read of the clock at or after tick (a look at the screen
// in the middle of a wait, say); one action at a time.
void atSimulatedTick(uint32_t tick, std::function<void()> action);

// A scratch folder, a game state as at program start, and the simulated clock.
class GameTest : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// As above, with the display, the artwork and the font up (dummy video driver).
class ScreenTest : public GameTest {
protected:
    void SetUp() override;
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // The display pixel at (x, y) as 8-bit RGB, read back from the 16-bit surface.
    static uint32_t pixelAt(int x, int y);
    static uint32_t rgb(uint8_t r, uint8_t g, uint8_t b);
};
