// Shared test fixture: temporary working directories and the headless display.
#include "game/game_fixture.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/cell_legend.h"
#include "gfx/images.h"
#include "gfx/layout.h"

namespace fs = std::filesystem;

void writeFile(const std::string& path, const std::string& bytes)
{
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool fileExists(const std::string& path) { return fs::exists(path); }

static uint8_t codeForLegend(char symbol)
{
    const int code = cellCodeForChar(symbol);
    return static_cast<uint8_t>(code < 0 ? 0 : code);
}

Layer layerFromRows(const std::vector<std::string>& rows)
{
    Layer cells{};
    for (int row = 0; row < static_cast<int>(rows.size()) && row < BoardSize; ++row)
        for (int column = 0; column < static_cast<int>(rows[row].size()) && column < BoardSize; ++column)
            cells[cellIndex(column, row)] = codeForLegend(rows[row][column]);
    return cells;
}

std::string levelRecord(const std::string& title, const Layer& cells)
{
    std::string record(16, '\0');
    record.replace(0, std::min<size_t>(title.size(), 16), title.substr(0, 16));
    record.append(reinterpret_cast<const char*>(cells.data()), cells.size());
    return record;
}

std::string levelRecord(const std::string& title, const std::vector<std::string>& rows)
{
    return levelRecord(title, layerFromRows(rows));
}

void writePack(const std::string& name, const std::vector<std::string>& records)
{
    std::string bytes;
    for (const std::string& record : records)
        bytes += record;
    writeFile("kubrill/" + name + ".lpk", bytes);
}

std::string recordBytes(const std::vector<uint16_t>& entries)
{
    std::string bytes;
    for (uint16_t entry : entries) {
        bytes.push_back(static_cast<char>(entry & 0xFF));
        bytes.push_back(static_cast<char>(entry >> 8));
    }
    return bytes;
}

void TempDirTest::SetUp()
{
    previousDirectory = fs::current_path().string();
    char pattern[] = "/tmp/glissade-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    fs::current_path(directory);
    resetGameState();
}

void TempDirTest::TearDown()
{
    resetGameState();
    fs::current_path(previousDirectory);
    std::error_code ignored;
    fs::remove_all(directory, ignored);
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
    releaseAssets();
    loadAssets();
    fs::current_path(here);
    fs::remove_all(pattern);
}

void ScreenTest::TearDownTestSuite() { releaseAssets(); }

void ScreenTest::SetUp()
{
    TempDirTest::SetUp();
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
