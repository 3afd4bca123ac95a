// Solid text from a glyph atlas, laid out pixel for pixel as SDL_ttf 2.0 lays out
// TTF_RenderText_Solid: the same box, the same pen, the same kerning, the same clipping.
// Pure code (no SDL): the browser's build draws its text with it, where the library has no
// FreeType, from an atlas that the real SDL_ttf's FreeType rasterised at build time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One character's glyph: its metrics in whole pixels, as SDL_ttf keeps them, and its bitmap.
struct AtlasGlyph {
    int16_t minX = 0;     // left edge of the ink from the pen
    int16_t maxX = 0;     // right edge of the ink from the pen
    int16_t yOffset = 0;  // first bitmap row below the top of the text box
    int16_t advance = 0;  // pen movement to the next character
    uint16_t columns = 0; // bitmap columns drawn (the bitmap's width, at most maxX - minX)
    uint16_t rows = 0;    // bitmap rows
    uint32_t firstPixel = 0;  // where its rows x columns pixels (0 or 1) start in the atlas's pixels
};

// The pen moves by shift pixels between the characters left and right.
struct KerningPair {
    uint8_t left = 0;
    uint8_t right = 0;
    int16_t shift = 0;
};

struct GlyphAtlas {
    int height = 0;                   // every rendering's height (the font's line height)
    const AtlasGlyph* glyphs = nullptr;  // 256 entries, by Latin-1 code
    const uint8_t* pixels = nullptr;
    const KerningPair* kerning = nullptr;  // sorted by (left, right)
    int kerningCount = 0;
    int lineSkip = 0;                 // the distance from one line's top to the next's
};

// A rendering: width x height pixels, row by row, 1 where the text's colour goes.
struct GlyphMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool empty() const { return width == 0; }
    bool at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] != 0; }
};

// The pen's shift between two characters, 0 for a pair without kerning.
int kerningShift(const GlyphAtlas& atlas, unsigned char left, unsigned char right);

// Renders zero-terminated Latin-1 text. Text whose box has no width gives an empty mask, as
// the library gives no rendering.
GlyphMask renderSolidText(const GlyphAtlas& atlas, const char* text);

// The width in pixels of the text's rendering, as TTF_SizeText gives it (0 for empty text).
int solidTextWidth(const GlyphAtlas& atlas, const char* text);

// The game's font at one point size.
struct SizedGlyphAtlas {
    int pointSize = 0;
    const GlyphAtlas* atlas = nullptr;
};

// The atlases of the game's font, VeraBd.ttf, at every size the game writes in (the screens'
// 12 points and the controls card's smaller ones), made at build time for the web build.
extern const SizedGlyphAtlas GameGlyphAtlases[];
extern const int GameGlyphAtlasCount;
