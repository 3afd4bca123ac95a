// Picture helpers for the screen tests: raw display pixels, patterned stand-in
// artwork that makes every misplaced copy visible, and glyph masks of rendered text.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "gfx/layout.h"

// The 16-bit value of a pixel of a surface in the display format.
inline Uint16 rawPixel(SDL_Surface* surface, int x, int y)
{
    SDL_LockSurface(surface);
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    const Uint16 value = reinterpret_cast<const Uint16*>(row)[x];
    SDL_UnlockSurface(surface);
    return value;
}

inline bool onScreen(int x, int y) { return x >= 0 && y >= 0 && x < ScreenWidth && y < ScreenHeight; }

// Every pixel of the display, row by row.
using ScreenPixels = std::vector<Uint16>;

inline ScreenPixels screenPixels()
{
    ScreenPixels pixels;
    pixels.reserve(ScreenWidth * ScreenHeight);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            pixels.push_back(rawPixel(game.display, x, y));
    return pixels;
}

inline Uint16 displayColour(Uint8 r, Uint8 g, Uint8 b)
{
    return static_cast<Uint16>(SDL_MapRGB(game.display->format, r, g, b));
}

inline void fillDisplay(Uint16 colour) { SDL_FillRect(game.display, nullptr, colour); }

// A surface in the display format whose pixel (x, y) has the colour pattern(x, y).
inline SDL_Surface* patternedSurface(int w, int h, const std::function<SDL_Color(int, int)>& pattern)
{
    const SDL_PixelFormat* format = game.display->format;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, format->BitsPerPixel, format->Rmask,
                                                format->Gmask, format->Bmask, format->Amask);
    SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = pattern(x, y);
            row[x] = static_cast<Uint16>(SDL_MapRGB(surface->format, c.r, c.g, c.b));
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

inline SDL_Color colour(int r, int g, int b)
{
    return SDL_Color{static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), 0};
}

// The pixels that a text covers when rendered solid with its top-left corner at (x, y):
// its glyph mask, read from a rendering of the same characters taken as Latin-1.
struct TextMask {
    int x = 0, y = 0;
    SDL_Surface* rendering = nullptr;  // 8-bit; index 0 is the transparent background

    TextMask(int atX, int atY, const std::string& text) : x(atX), y(atY)
    {
        // Each byte widened to its own code point, as Latin-1 says: a renderer that
        // read the bytes as UTF-8 would draw other glyphs.
        std::vector<Uint16> wide(text.begin(), text.end());
        for (size_t i = 0; i < text.size(); ++i)
            wide[i] = static_cast<unsigned char>(text[i]);
        wide.push_back(0);
        if (!text.empty())
            rendering = TTF_RenderUNICODE_Solid(game.images.hudFont, wide.data(), SDL_Color{0, 0, 0, 0});
    }
    ~TextMask()
    {
        if (rendering)
            SDL_FreeSurface(rendering);
    }
    TextMask(const TextMask&) = delete;
    TextMask& operator=(const TextMask&) = delete;

    // True when screen pixel (sx, sy) is one of the text's glyph pixels.
    bool covers(int sx, int sy) const
    {
        if (!rendering)
            return false;
        const int u = sx - x, v = sy - y;
        if (u < 0 || v < 0 || u >= rendering->w || v >= rendering->h)
            return false;
        const Uint8 index = static_cast<const Uint8*>(rendering->pixels)[v * rendering->pitch + u];
        return index != 0;
    }
    // The glyph pixels that fall on the screen.
    int glyphPixels() const
    {
        int count = 0;
        for (int v = 0; rendering && v < rendering->h; ++v)
            for (int u = 0; u < rendering->w; ++u)
                count += onScreen(x + u, y + v) && covers(x + u, y + v);
        return count;
    }
};

// Stand-in artwork with a different colour in nearly every pixel, so that a tile,
// panel or plate copied from the wrong place, or to the wrong place, shows.
// Board background: red 128 and up; tiles: red below 128 (tile k has red 8k), so
// no tile pixel can pass for the background; the marks sheet: red below 128 and blue
// 128 and up, unlike every tile. The side panel, messages, marks and board background
// hold no black, so black pixels there can only be text.
class PatternedArtTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        realImages = game.images;
        ImageSet& images = game.images;
        images.imgBoardBackground = patternedSurface(242, 240, [](int x, int y) {
            return colour(128 + (x % 16) * 8, (y % 16) * 16, 128 + ((x / 16 + y / 16) % 16) * 8);
        });
        images.imgTiles = patternedSurface(256, 16, [](int x, int y) {
            return colour((x / 16) * 8, (x % 16) * 16, (y % 16) * 8);
        });
        images.imgSidePanel = patternedSurface(78, 241, [](int x, int y) {
            return colour(128 + (x % 16) * 8, y % 256, 255);
        });
        images.imgMessages = patternedSurface(237, 86, [](int x, int y) {
            return colour(255 - (x % 32) * 4, 128 + (y % 32) * 4, 40 + (x * y) % 200);
        });
        images.imgMarks = patternedSurface(MarksWidth, MarksHeight, [](int x, int y) {
            return colour((x % 16) * 8, (y * 2) % 256, 128 + (x / 16) * 24);
        });
        images.imgCursor = patternedSurface(16, 16, [](int x, int y) {
            const bool nearCornerX = x < 6 || x >= 10, nearCornerY = y < 6 || y >= 10;
            const bool onEdge = x < 3 || x >= 13 || y < 3 || y >= 13;
            return nearCornerX && nearCornerY && onEdge ? colour(255, 16 * x, 16 * y) : colour(4, 4, 4);
        });
        SDL_SetColorKey(images.imgCursor, SDL_SRCCOLORKEY, SDL_MapRGB(images.imgCursor->format, 4, 4, 4));
    }

    void TearDown() override
    {
        ImageSet& images = game.images;
        for (SDL_Surface* stand_in : {images.imgBoardBackground, images.imgTiles, images.imgSidePanel,
                                      images.imgMessages, images.imgMarks, images.imgCursor})
            SDL_FreeSurface(stand_in);
        game.images = realImages;
        ScreenTest::TearDown();
    }

    ImageSet realImages;
};
