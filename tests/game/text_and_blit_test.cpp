// The two drawing primitives: text written solid over what is there, and clipped region copies.
#include <string>

#include "game/board_screen_pictures.h"
#include "game/game_fixture.h"
#include "gfx/images.h"
#include "gfx/layout.h"

namespace {

using DrawingTest = ScreenTest;

// The position is where the text starts on the screen. It may be negative or so close to the edge
// that part of the text falls outside, which the clipped cases rely on.
struct TextCase {
    int x, y;
    std::string text;
    SDL_Color colour;
};

TEST_F(DrawingTest, TextCoversExactlyItsGlyphPixelsInItsColourUpToTheScreenEdge)
{
    const TextCase cases[] = {
        {0, 0, "Level 7", {0, 0, 0, 0}},
        {140, 202, "bonus", {0, 0, 0, 0}},
        {290, 226, "runs off the corner", {0, 0, 0, 0}},  // clipped right and below
        {-9, -6, "Wg", {0, 0, 0, 0}},                      // clipped left and above
        {60, 100, "\xc0 la fa\xe7on \xb5", {0, 0, 0, 0}},  // Latin-1 bytes
        {20, 40, "Red", {248, 0, 0, 0}},                   // the colour is the caller's
    };
    // This differs from both inks used above, black and red, so a missing glyph pixel and a stray
    // one both count as wrong.
    const Uint16 backdrop = displayColour(120, 200, 80);
    for (const TextCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        fillDisplay(backdrop);
        drawText(game.display, c.x, c.y, c.text.c_str(), c.colour, game.images.hudFont);

        const TextMask mask(c.x, c.y, c.text);
        const Uint16 ink = displayColour(c.colour.r, c.colour.g, c.colour.b);
        // Mismatches are summed over the whole screen and checked once, so a bad case gives one
        // failure instead of one for each pixel.
        int wrong = 0;
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x)
                wrong += rawPixel(game.display, x, y) != (mask.covers(x, y) ? ink : backdrop);
        EXPECT_EQ(wrong, 0);
        // With an empty mask the loop would expect plain backdrop everywhere, and a drawText that
        // drew nothing would pass.
        EXPECT_GT(mask.glyphPixels(), 0);
    }
}

TEST_F(DrawingTest, EmptyTextDrawsNothingAndDoesNotFail)
{
    const Uint16 backdrop = displayColour(200, 30, 90);
    fillDisplay(backdrop);
    // The snapshot holds the whole screen, so a mark far from the two drawing positions is noticed
    // too.
    const ScreenPixels before = screenPixels();
    drawText(game.display, 57, 112, "", SDL_Color{0, 0, 0, 0}, game.images.hudFont);
    drawHudText(game.display, game.images, 288, 99, "");
    EXPECT_TRUE(screenPixels() == before);
}

TEST_F(DrawingTest, TextDrawnTwiceAtOnePointOverprints)
{
    const Uint16 backdrop = displayColour(255, 255, 255);
    fillDisplay(backdrop);
    drawHudText(game.display, game.images, 140, 202, "mine");
    drawHudText(game.display, game.images, 140, 202, "wall");
    // The second text must not clear the first: a pixel is expected black when either mask covers
    // it, and white only where neither does.
    const TextMask first(140, 202, "mine"), second(140, 202, "wall");
    int wrong = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            wrong += rawPixel(game.display, x, y) !=
                     (first.covers(x, y) || second.covers(x, y) ? displayColour(0, 0, 0) : backdrop);
    EXPECT_EQ(wrong, 0);
}

// blitRegion copies source pixel (sx + i, sy + j) to (dx + i, dy + j) wherever both
// lie inside their surfaces, with the six numbers narrowed to 16 bits, and nothing else.
struct BlitCase {
    const char* name;
    int sx, sy, dx, dy, w, h;
};

// The numbers are chosen for a 40 by 30 source. From (30, 22) a 16 by 16 copy has only 10 columns
// and 8 rows left to take, and at (300, 225) a 320 by 240 screen has room for 20 columns and 15
// rows.
const BlitCase blitCases[] = {
    {"inside both", 5, 4, 100, 60, 20, 12},
    {"the whole source", 0, 0, 10, 10, 40, 30},
    {"a source rectangle right of the source", 40, 0, 30, 30, 16, 16},
    {"a source rectangle far right, like a cell code of 16 and up", 16 * 200, 0, 64, 64, 16, 16},
    {"a source rectangle below the source", 0, 30, 30, 30, 16, 16},
    {"partly right of and below the source", 30, 22, 150, 150, 16, 16},
    {"starting left of and above the source", -6, -4, 200, 20, 16, 16},
    {"partly left of and above the screen", 0, 0, -7, -9, 40, 30},
    {"partly right of and below the screen", 0, 0, 300, 225, 40, 30},
    {"wholly off the screen", 0, 0, 320, 100, 40, 30},
    {"destination numbers narrowed to 16 bits", 0, 0, 65536 + 20, 65536 + 30, 40, 30},
    {"an empty rectangle", 0, 0, 50, 50, 0, 0},
};

TEST_F(DrawingTest, RegionCopiesAreClippedToBothSurfaces)
{
    constexpr int SourceWidth = 40, SourceHeight = 30;
    // Blue is 255 in every source pixel, so none can be mistaken for the black backdrop. Red and
    // green peak at 235 and 214, within a byte.
    SDL_Surface* source = patternedSurface(SourceWidth, SourceHeight, [](int x, int y) {
        return colour(40 + 5 * x, 40 + 6 * y, 255);
    });
    const Uint16 backdrop = displayColour(0, 0, 0);
    for (const BlitCase& c : blitCases) {
        SCOPED_TRACE(c.name);
        fillDisplay(backdrop);
        blitRegion(source, c.sx, c.sy, game.display, c.dx, c.dy, c.w, c.h);

        // Only the destination needs narrowing here, 65536 + 20 becoming 20. The source numbers in
        // the table, 3200 at most, already fit 16 bits.
        const int dx = static_cast<Sint16>(c.dx), dy = static_cast<Sint16>(c.dy);
        int wrong = 0;
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                // Works back from a screen pixel to its place in the rectangle (i, j) and in the
                // source (u, v). With sx = -6 and dx = 200, x = 205 gives u = -1 and stays
                // backdrop, while x = 206 gives u = 0, the first column copied.
                const int i = x - dx, j = y - dy, u = c.sx + i, v = c.sy + j;
                const bool copied = i >= 0 && j >= 0 && i < c.w && j < c.h && u >= 0 && v >= 0 && u < SourceWidth &&
                                    v < SourceHeight;
                // The source is read only when copied holds, which keeps u and v inside it. Raw
                // values are compared, so the source must share the display's pixel format.
                wrong += rawPixel(game.display, x, y) != (copied ? rawPixel(source, u, v) : backdrop);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    SDL_FreeSurface(source);
}

}  // namespace
