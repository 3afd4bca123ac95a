// Shared fixture of the game's tests: a scratch working directory per test with the game
// state reset, and (for tests that draw) the display and artwork in the dummy video driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "game/game_state.h"
#include "support/board_rows.h"
#include "support/scratch.h"

// The game tests' clock: it moves one millisecond with every read, so every wait of the game
// ends after as many reads as it lasts milliseconds, without sitting through it.
uint32_t simulatedTicks();
// Calls action once, on the first read of the clock at or after tick (a look at the screen
// in the middle of a wait, say); one action at a time.
void atSimulatedTick(uint32_t tick, std::function<void()> action);

// The game tests' rest: one read of the simulated clock and back, so a game that rests goes
// on at once, as if it had spun through the time.
void simulatedRest(uint32_t dueTick, bool wakeOnInput);

// A rest that sleeps on the simulated clock and notes each rest it takes: it moves the clock
// on to the due tick in one go, or returns at once when it wakes on input and an event waits.
// A rest until input with nothing queued also returns at once: the test's own next step
// stands for the player's press that would end it.
struct RestTaken {
    uint32_t startTick;
    uint32_t dueTick;
    bool wakeOnInput;
};
void sleepingRest(uint32_t dueTick, bool wakeOnInput);
// The rests sleepingRest took since the test began.
const std::vector<RestTaken>& restsTaken();

// A scratch folder, a game state as at program start, the simulated clock and its rest.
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
    // The whole display as it stands, to hold against a later look.
    static std::vector<uint8_t> displayPixels();
    // One pass of the play loop with these controls held and the paced sample due.
    static void passHolding(std::initializer_list<int> slots);
};
