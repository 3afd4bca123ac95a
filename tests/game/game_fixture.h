// Shared fixture of the game's tests: a scratch working directory per test with the game
// state reset, and (for tests that draw) the display and artwork in the dummy video driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/game_state.h"
#include "support/board_rows.h"
#include "support/scratch.h"

// A scratch folder and a game state as at program start.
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
