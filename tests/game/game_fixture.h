// Shared test fixture: a fresh working directory per test, the game state reset,
// and (for tests that draw) the display and artwork in the dummy video driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/board.h"
#include "game/game_state.h"

// Writes a file of the given bytes (or text), making its folder first.
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// A level record: a title and a ground layer given as 15 strings of 15 characters
// in the level text legend ('.' floor, '#' stone, 'R' 'B' 'G' 'Y' blocks, 'X' fixed,
// 'r' 'b' 'g' 'y' balls, 'o' mixed ball, '>' 'v' '<' '^' arrows). Fewer rows are padded with floor.
Layer layerFromRows(const std::vector<std::string>& rows);
std::string levelRecord(const std::string& title, const Layer& cells);
std::string levelRecord(const std::string& title, const std::vector<std::string>& rows);

// Writes ./kubrill/NAME.lpk from level records.
void writePack(const std::string& name, const std::vector<std::string>& records);
// The bytes of a records file holding these entries, little-endian.
std::string recordBytes(const std::vector<uint16_t>& entries);

// Each test runs in its own new temporary directory with a reset game state.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string directory;

private:
    std::string previousDirectory;
};

// As above, with the display, the artwork and the font up (dummy video driver).
class ScreenTest : public TempDirTest {
protected:
    void SetUp() override;
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // The display pixel at (x, y) as 8-bit RGB, read back from the 16-bit surface.
    static uint32_t pixelAt(int x, int y);
    static uint32_t rgb(uint8_t r, uint8_t g, uint8_t b);
};
