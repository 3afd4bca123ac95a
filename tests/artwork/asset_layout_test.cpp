// The committed images against what the game's code relies on: file format and sizes, plain
// light fields under the text the game writes, the menus' stone markers, and the cursor's key.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/images.h"
#include "gfx/layout.h"

namespace {

struct Colour {
    uint8_t r, g, b;
    bool operator==(const Colour&) const = default;
};

// An image of assets/ decoded by the graphics library, as the game decodes it.
struct Picture {
    int w = 0, h = 0;
    std::vector<Colour> pixels;
    Colour at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
};

std::string assetPath(const std::string& stem)
{
    return std::string(GLISSADE_ASSETS_DIR) + "/" + stem + ".bmp";
}

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t littleEndian(const std::vector<uint8_t>& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[at + i];
    return value;
}

Picture loadPicture(const std::string& stem)
{
    Picture picture;
    SDL_Surface* surface = SDL_LoadBMP(assetPath(stem).c_str());
    if (!surface) {
        ADD_FAILURE() << "cannot decode " << stem << ": " << SDL_GetError();
        return picture;
    }
    picture.w = surface->w;
    picture.h = surface->h;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            Uint8 index = static_cast<Uint8*>(surface->pixels)[y * surface->pitch + x];
            SDL_Color c = surface->format->palette->colors[index];
            picture.pixels.push_back(Colour{c.r, c.g, c.b});
        }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return picture;
}

// The value a colour takes on the game's 16-bit display (5 bits red, 6 green, 5 blue).
uint16_t displayValue(Colour c)
{
    return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

int lightness(Colour c)
{
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

struct AssetFormat {
    const char* stem;
    int w, h;
    size_t length;
};

const AssetFormat Formats[] = {
    {"board_background", 242, 240, 59638}, {"title", 320, 240, 77878},     {"pointer", 16, 16, 1334},
    {"tiles", 256, 16, 5174},              {"side_panel", 78, 241, 20358}, {"cursor", 16, 16, 1334},
    {"messages", 237, 86, 21718},          {"game_menu", 158, 92, 15798},   {"marks", 80, 98, 8918},
};

TEST(AssetFiles, AreUncompressedEightBitBmpsOfTheirSize)
{
    for (const AssetFormat& format : Formats) {
        SCOPED_TRACE(format.stem);
        std::vector<uint8_t> bytes = fileBytes(assetPath(format.stem));
        ASSERT_EQ(bytes.size(), format.length);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(littleEndian(bytes, 2, 4), format.length);
        EXPECT_EQ(littleEndian(bytes, 10, 4), 1078u);  // pixel data offset
        EXPECT_EQ(littleEndian(bytes, 14, 4), 40u);    // information header size
        EXPECT_EQ(littleEndian(bytes, 18, 4), uint32_t(format.w));
        EXPECT_EQ(littleEndian(bytes, 22, 4), uint32_t(format.h));  // positive: bottom-up rows
        EXPECT_EQ(littleEndian(bytes, 28, 2), 8u);                   // bits per pixel
        EXPECT_EQ(littleEndian(bytes, 30, 4), 0u);                   // no compression
        Picture picture = loadPicture(format.stem);
        EXPECT_EQ(picture.w, format.w);
        EXPECT_EQ(picture.h, format.h);
    }
}

TEST(Cursor, ShowsFourCornerBracketsAndNothingElseThatMatchesTheKey)
{
    const Colour key{4, 4, 4};
    Picture cursor = loadPicture("cursor");
    ASSERT_EQ(cursor.w, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            Colour c = cursor.at(x, y);
            // Distance from the nearest corner, along each axis.
            int fromSide = std::min(x, 15 - x), fromTop = std::min(y, 15 - y);
            bool onBracket = (fromSide < 3 && fromTop < 6) || (fromTop < 3 && fromSide < 6);
            if (onBracket) {
                EXPECT_NE(displayValue(c), displayValue(key)) << "a visible pixel would turn transparent";
            } else {
                EXPECT_EQ(c, key) << "the cell must show through here";
            }
        }
    // The white inner line of the top-left bracket, inside its coloured outline.
    EXPECT_EQ(cursor.at(1, 1), (Colour{255, 255, 255}));
    EXPECT_GT(cursor.at(0, 0).r, 2 * cursor.at(0, 0).b);  // red at the top left
    EXPECT_GT(cursor.at(15, 0).b, 2 * cursor.at(15, 0).r);  // blue at the top right
}

// The par's boxes on the marks sheet: in the column of the side panel's boxes, and on the tab.
constexpr Region ParBox{ParStrip.x + 43, ParStrip.y + ParReadoutY - ParStripScreenY, 26, 13};
constexpr Region OptimalParBox{OptimalParStrip.x + 43, OptimalParStrip.y + ParReadoutY - ParStripScreenY, 26, 13};
constexpr Region PlateParField{PlateParTab.x + PlateParTextX - PlateParTabScreenX - 1, PlateParTab.y + 4,
                               PlateParTab.w - (PlateParTextX - PlateParTabScreenX) - 2, PlateParTab.h - 8};

struct FieldCase {
    const char* stem;
    Region region;
    const char* what;
    bool plain;  // one colour throughout, as the menus restore it before each write
};

// The light places where the game writes black text (or copies back before writing).
const FieldCase LightFields[] = {
    {"title", TitlePackField, "pack-name field of the title menu", true},
    {"game_menu", GameMenuPackField, "pack-name field of the in-game menu", true},
    {"side_panel", {45, 99, 26, 13}, "level read-out box", true},
    {"side_panel", {45, 118, 26, 13}, "turns read-out box", true},
    {"side_panel", {45, 137, 26, 13}, "record read-out box", true},
    {"messages", {34, 25, 33, 14}, "number box of the completed panel", true},
    {"messages", {TitlePlate.x + 4, TitlePlate.y + 4, TitlePlate.w - 8, TitlePlate.h - 8}, "title plate", false},
    {"marks", ParBox, "par read-out box", true},
    {"marks", OptimalParBox, "par read-out box marked optimal", true},
    {"marks", PlateParField, "par tab of the title plate, right of its label", false},
};

TEST(TextFields, AreLightAndThoseRestoredBeforeEachWriteArePlain)
{
    for (const FieldCase& field : LightFields) {
        SCOPED_TRACE(field.what);
        Picture picture = loadPicture(field.stem);
        const Region& r = field.region;
        Colour first = picture.at(r.x, r.y);
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                Colour c = picture.at(x, y);
                ASSERT_GE(lightness(c), 190) << "too dark for black text at " << x << "," << y;
                if (field.plain) {
                    ASSERT_EQ(c, first) << "not plain at " << x << "," << y;
                }
            }
    }
}

TEST(Markers, EveryMenuLineShowsTheStoneTileUntilSelected)
{
    // Each image has its own palette, so the stone may come out a few shades off; a marker
    // out of place by one pixel is far further off than that along the stone's dark rim.
    Picture tiles = loadPicture("tiles");
    struct Menu {
        const char* stem;
        int x, y;
    } menus[] = {{"title", TitleMarkerX, TitleMarkerY}, {"game_menu", GameMenuMarkerX, GameMenuMarkerY}};
    for (const Menu& menu : menus)
        for (int line = 0; line < MenuLineCount; ++line) {
            SCOPED_TRACE(testing::Message() << menu.stem << " line " << line);
            Picture picture = loadPicture(menu.stem);
            int total = 0;
            for (int y = 0; y < TileSize; ++y)
                for (int x = 0; x < TileSize; ++x) {
                    Colour shown = picture.at(menu.x + x, menu.y + MenuLinePitch * line + y);
                    Colour stone = tiles.at(TileSize + x, y);
                    int difference = std::max({std::abs(shown.r - stone.r), std::abs(shown.g - stone.g),
                                               std::abs(shown.b - stone.b)});
                    EXPECT_LE(difference, 32) << "pixel " << x << "," << y;
                    total += difference;
                }
            EXPECT_LE(total, 6 * TileSize * TileSize);
        }
}

TEST(Marks, TheParStripsMeetTheSidePanelWithoutASeam)
{
    // Along their edges the strips are the panel's own pixels there, so that laid over the
    // logo's blocks they show no border; only their label and box are new.
    Picture panel = loadPicture("side_panel");
    Picture marks = loadPicture("marks");
    const int panelX = ParStripScreenX - SidePanelX, panelY = ParStripScreenY;
    for (const Region& strip : {ParStrip, OptimalParStrip})
        for (int y = 0; y < strip.h; ++y)
            for (int x = 0; x < strip.w; ++x) {
                const bool edge = x == 0 || y == 0 || x == strip.w - 1 || y == strip.h - 1;
                if (!edge)
                    continue;
                ASSERT_EQ(marks.at(strip.x + x, strip.y + y), panel.at(panelX + x, panelY + y))
                    << "strip at " << strip.y << ", pixel " << x << "," << y;
            }
}

TEST(SidePanel, CompartmentsArePartedByBlackBands)
{
    Picture panel = loadPicture("side_panel");
    for (int band : {60, 89, 157})
        for (int y = band; y < band + 3; ++y)
            for (int x = 0; x < panel.w; ++x)
                ASSERT_EQ(panel.at(x, y), (Colour{0, 0, 0})) << "row " << y << " column " << x;
}

// The text the game writes, rendered as the game renders it, lands inside its light field.
class GameText : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TTF_Init();
        font = TTF_OpenFont(GLISSADE_FONT_FILE, FontPointSize);
    }
    static void TearDownTestSuite()
    {
        if (font)
            TTF_CloseFont(font);
        TTF_Quit();
    }
    static TTF_Font* font;
};
TTF_Font* GameText::font = nullptr;

struct TextCase {
    const char* stem;
    const char* text;
    int x, y;       // where the game writes it in the image
    Region field;   // the light field it must stay in
    bool widthToo;  // false where a long text may run past its box (titles, pack names)
};

TEST_F(GameText, FitsItsField)
{
    ASSERT_NE(font, nullptr) << "cannot open " << GLISSADE_FONT_FILE;
    const TextCase cases[] = {
        {"side_panel", "999", 46, 99, {45, 99, 26, 13}, true},
        {"side_panel", " - ", 46, 137, {45, 137, 26, 13}, true},
        {"messages", "999", CompletedCountX - PanelScreenX, CompletedCountY - PanelScreenY, {34, 25, 33, 14}, true},
        {"title", "Mjqyg", TitlePackField.x, TitlePackField.y, TitlePackField, false},
        {"game_menu", "Mjqyg", GameMenuPackField.x, GameMenuPackField.y, GameMenuPackField, false},
        {"messages", "Level Mjqyg", TitleTextX - TitlePlateScreenX, TitlePlate.y + TitleTextY - TitlePlateScreenY,
         {TitlePlate.x + 3, TitlePlate.y + 3, TitlePlate.w - 6, TitlePlate.h - 6}, false},
        {"marks", "999", ParBox.x + 1, ParBox.y, ParBox, true},
        {"marks", "999", OptimalParBox.x + 1, OptimalParBox.y, OptimalParBox, true},
        {"marks", "999", PlateParTab.x + PlateParTextX - PlateParTabScreenX,
         PlateParTab.y + PlateParTextY - PlateParTabScreenY, PlateParField, true},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stem << " \"" << c.text << "\"");
        Picture picture = loadPicture(c.stem);
        SDL_Surface* text = TTF_RenderText_Solid(font, c.text, SDL_Color{0, 0, 0, 0});
        ASSERT_NE(text, nullptr);
        SDL_LockSurface(text);
        for (int y = 0; y < text->h; ++y)
            for (int x = 0; x < text->w; ++x) {
                if (static_cast<Uint8*>(text->pixels)[y * text->pitch + x] == 0)
                    continue;  // background of the rendering
                int px = c.x + x, py = c.y + y;
                EXPECT_TRUE(py >= c.field.y && py < c.field.y + c.field.h) << "ink at row " << py;
                if (c.widthToo) {
                    EXPECT_TRUE(px >= c.field.x && px < c.field.x + c.field.w) << "ink at column " << px;
                }
                if (px < picture.w) {
                    EXPECT_GE(lightness(picture.at(px, py)), 190) << "dark under ink at " << px << "," << py;
                }
            }
        SDL_UnlockSurface(text);
        SDL_FreeSurface(text);
    }
}

}  // namespace
