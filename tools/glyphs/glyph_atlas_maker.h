// Making the glyph atlas of a font: SDL_ttf's metrics and FreeType's monochrome bitmaps of
// every Latin-1 character, and the kerning between them, at one point size.
#pragma once

#include <string>
#include <vector>

#include "gfx/glyph_text.h"

struct MadeGlyphAtlas {
    int height = 0;
    int lineSkip = 0;
    std::vector<AtlasGlyph> glyphs;  // 256, by Latin-1 code
    std::vector<uint8_t> pixels;
    std::vector<KerningPair> kerning;  // sorted by (left, right)

    // The atlas as the renderer reads it; valid while this lives.
    GlyphAtlas view() const;
};

// Rasterises the font file at the point size. False with a message when it cannot.
bool makeGlyphAtlas(const std::string& fontFile, int pointSize, MadeGlyphAtlas& atlas, std::string& error);

// C++ source that defines the atlas under the name symbol (a GlyphAtlas), made from fontName.
std::string glyphAtlasSource(const MadeGlyphAtlas& atlas, const std::string& symbol, const std::string& fontName,
                             int pointSize);
