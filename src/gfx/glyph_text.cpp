// Solid text from a glyph atlas, with SDL_ttf 2.0's layout and its quirks kept.
#include "gfx/glyph_text.h"

#include <algorithm>

int kerningShift(const GlyphAtlas& atlas, unsigned char left, unsigned char right)
{
    const KerningPair* end = atlas.kerning + atlas.kerningCount;
    const KerningPair* found = std::lower_bound(atlas.kerning, end, KerningPair{left, right, 0},
                                                [](const KerningPair& a, const KerningPair& b) {
                                                    return a.left != b.left ? a.left < b.left : a.right < b.right;
                                                });
    return found != end && found->left == left && found->right == right ? found->shift : 0;
}

// The box's width: from the leftmost ink (or the start) to the furthest of each glyph's ink
// and advance, the pen moved by the advances and the kerning.
static int textWidth(const GlyphAtlas& atlas, const unsigned char* text)
{
    int minX = 0;
    int maxX = 0;
    int pen = 0;
    for (const unsigned char* c = text; *c; ++c) {
        const AtlasGlyph& glyph = atlas.glyphs[*c];
        if (c != text)
            pen += kerningShift(atlas, c[-1], *c);
        minX = std::min(minX, pen + glyph.minX);
        maxX = std::max(maxX, pen + std::max<int>(glyph.advance, glyph.maxX));
        pen += glyph.advance;
    }
    return maxX - minX;
}

GlyphMask renderSolidText(const GlyphAtlas& atlas, const char* text)
{
    GlyphMask mask;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const int width = textWidth(atlas, bytes);
    if (width <= 0 || atlas.height <= 0)
        return mask;
    // The library draws into an 8-bit surface whose rows are padded to 4 bytes, and bounds only
    // the end of the whole buffer: ink past a row's end runs on into the padding and, beyond it,
    // into the start of the next row. Drawing into the same buffer keeps every such pixel where
    // the library puts it.
    const int pitch = (width + 3) / 4 * 4;
    const long bufferSize = static_cast<long>(pitch) * atlas.height;
    std::vector<uint8_t> buffer(static_cast<size_t>(bufferSize), 0);
    int pen = 0;
    for (const unsigned char* c = bytes; *c; ++c) {
        const AtlasGlyph& glyph = atlas.glyphs[*c];
        if (c != bytes)
            pen += kerningShift(atlas, c[-1], *c);
        else if (glyph.minX < 0)
            pen -= glyph.minX;  // a first glyph that reaches left of its pen starts at the box's edge
        for (int row = 0; row < glyph.rows; ++row) {
            const int y = row + glyph.yOffset;
            if (y < 0 || y >= atlas.height)
                continue;
            const uint8_t* source = atlas.pixels + glyph.firstPixel + static_cast<size_t>(row) * glyph.columns;
            const long start = static_cast<long>(y) * pitch + pen + glyph.minX;
            for (int column = 0; column < glyph.columns; ++column) {
                const long at = start + column;
                if (at >= bufferSize)
                    break;
                if (at >= 0)
                    buffer[static_cast<size_t>(at)] |= source[column];
            }
        }
        pen += glyph.advance;
    }
    mask.width = width;
    mask.height = atlas.height;
    mask.pixels.resize(static_cast<size_t>(width) * atlas.height);
    for (int y = 0; y < atlas.height; ++y)
        std::copy_n(buffer.begin() + static_cast<long>(y) * pitch, width,
                    mask.pixels.begin() + static_cast<long>(y) * width);
    return mask;
}

int solidTextWidth(const GlyphAtlas& atlas, const char* text)
{
    return textWidth(atlas, reinterpret_cast<const unsigned char*>(text));
}
