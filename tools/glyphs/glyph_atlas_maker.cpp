// The glyph atlas: metrics from SDL_ttf itself, so that the layout is the library's, and the
// bitmaps and kerning from FreeType loaded as SDL_ttf 2.0 loads them (72 dpi, default hinting,
// monochrome rendering, default kerning rounded down to whole pixels).
#include "glyph_atlas_maker.h"

#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <sstream>

// The returned view borrows the three vectors' storage and copies nothing, so it holds only while
// this object lives and its vectors are not resized or reassigned.
GlyphAtlas MadeGlyphAtlas::view() const
{
    return GlyphAtlas{height, glyphs.data(), pixels.data(), kerning.data(), static_cast<int>(kerning.size()), lineSkip};
}

namespace {

// Closes whatever was opened on every return path. The face goes first, because closing the
// library also destroys its faces and would leave this pointer dangling.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFace()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// The font must close before the library shuts down. The started flag stays false when SDL_ttf was
// already running, so a caller's own session survives this object.
struct TtfFont {
    TTF_Font* font = nullptr;
    bool started = false;
    ~TtfFont()
    {
        if (font)
            TTF_CloseFont(font);
        if (started)
            TTF_Quit();
    }
};

// The glyph's bitmap as bytes of 0 and 1, row by row, appended to pixels.
bool addBitmap(FT_Face face, unsigned index, AtlasGlyph& glyph, std::vector<uint8_t>& pixels)
{
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
        return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    glyph.columns = static_cast<uint16_t>(bitmap.width);
    glyph.rows = static_cast<uint16_t>(bitmap.rows);
    // Taken before any pixel is appended, so it is the index of the glyph's first byte. An empty
    // bitmap, as a space has, appends nothing.
    glyph.firstPixel = static_cast<uint32_t>(pixels.size());
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // Pitch is the byte distance between rows, padding included, and can be negative. The cast
        // keeps the product signed.
        const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        // Eight pixels share a byte, leftmost in the highest bit: column 10 is in byte 1, shifted
        // down by 5.
        for (unsigned column = 0; column < bitmap.width; ++column)
            pixels.push_back((line[column / 8] >> (7 - column % 8)) & 1);
    }
    return true;
}

}  // namespace

bool makeGlyphAtlas(const std::string& fontFile, int pointSize, MadeGlyphAtlas& atlas, std::string& error)
{
    TtfFont ttf;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
            return false;
        }
        ttf.started = true;
    }
    ttf.font = TTF_OpenFont(fontFile.c_str(), pointSize);
    if (!ttf.font) {
        error = "cannot open the font " + fontFile + ": " + TTF_GetError();
        return false;
    }
    FreeTypeFace ft;
    // Sizes are in 64ths of a point, and zero resolution means 72 dpi, where a point is a pixel:
    // size 12 passes 768 and gives 12 pixels.
    if (FT_Init_FreeType(&ft.library) != 0 || FT_New_Face(ft.library, fontFile.c_str(), 0, &ft.face) != 0 ||
        FT_Set_Char_Size(ft.face, 0, pointSize * 64, 0, 0) != 0) {
        error = "FreeType cannot open the font " + fontFile;
        return false;
    }

    // Earlier failures leave the caller's atlas untouched; a failure in the loop below leaves it
    // partly filled.
    atlas = MadeGlyphAtlas{};
    atlas.height = TTF_FontHeight(ttf.font);
    atlas.lineSkip = TTF_FontLineSkip(ttf.font);
    const int ascent = TTF_FontAscent(ttf.font);
    // Indexed directly by character code; the loop starts at 1, so entry 0 keeps its initial
    // value.
    atlas.glyphs.resize(256);
    for (int code = 1; code < 256; ++code) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics(ttf.font, static_cast<Uint16>(code), &minX, &maxX, &minY, &maxY, &advance) != 0) {
            error = "no metrics for character " + std::to_string(code);
            return false;
        }
        AtlasGlyph& glyph = atlas.glyphs[code];
        glyph.minX = static_cast<int16_t>(minX);
        glyph.maxX = static_cast<int16_t>(maxX);
        // Turns a height above the baseline into a distance down from the line's top: ascent 12
        // and maxY 9 give 3.
        glyph.yOffset = static_cast<int16_t>(ascent - maxY);
        glyph.advance = static_cast<int16_t>(advance);
        if (!addBitmap(ft.face, FT_Get_Char_Index(ft.face, static_cast<FT_ULong>(code)), glyph, atlas.pixels)) {
            error = "FreeType cannot render character " + std::to_string(code);
            return false;
        }
    }
    if (FT_HAS_KERNING(ft.face)) {
        for (int left = 1; left < 256; ++left) {
            const FT_UInt leftIndex = FT_Get_Char_Index(ft.face, static_cast<FT_ULong>(left));
            // Index 0 means the font lacks the character, so a missing left character skips its
            // whole row.
            for (int right = 1; right < 256 && leftIndex; ++right) {
                const FT_UInt rightIndex = FT_Get_Char_Index(ft.face, static_cast<FT_ULong>(right));
                FT_Vector delta{};
                if (!rightIndex || FT_Get_Kerning(ft.face, leftIndex, rightIndex, FT_KERNING_DEFAULT, &delta) != 0)
                    continue;
                // Kerning comes in 64ths of a pixel. The shift takes -70 to -2, where division
                // would give -1; 40 becomes 0 and is dropped.
                const long shift = delta.x >> 6;  // the library's rounding: down, to whole pixels
                if (shift != 0)
                    atlas.kerning.push_back(KerningPair{static_cast<uint8_t>(left), static_cast<uint8_t>(right),
                                                        static_cast<int16_t>(shift)});
            }
        }
    }
    return true;
}

// Values are written in the member order the aggregate initialisers rely on, so reordering a
// struct's fields means changing this text too.
std::string glyphAtlasSource(const MadeGlyphAtlas& atlas, const std::string& symbol, const std::string& fontName,
                             int pointSize)
{
    std::ostringstream out;
    out << "// The glyphs of " << fontName << " at " << pointSize
        << " points, made by glissade-glyphs at build time.\n"
        << "#include \"gfx/glyph_text.h\"\n\n"
        << "static const AtlasGlyph glyphs[256] = {\n";
    for (const AtlasGlyph& g : atlas.glyphs)
        out << "    {" << g.minX << ", " << g.maxX << ", " << g.yOffset << ", " << g.advance << ", " << g.columns
            << ", " << g.rows << ", " << g.firstPixel << "},\n";
    // C++ has no zero-length arrays, so an empty list is declared with one zero element.
    out << "};\n\nstatic const uint8_t pixels[" << (atlas.pixels.empty() ? 1 : atlas.pixels.size()) << "] = {";
    for (size_t i = 0; i < atlas.pixels.size(); ++i)
        out << (i % 64 == 0 ? "\n    " : "") << int(atlas.pixels[i]) << ",";
    out << "\n};\n\nstatic const KerningPair kerning[" << (atlas.kerning.empty() ? 1 : atlas.kerning.size())
        << "] = {\n";
    // Without the casts, the byte-sized codes would be written as characters instead of numbers.
    for (const KerningPair& k : atlas.kerning)
        out << "    {" << int(k.left) << ", " << int(k.right) << ", " << k.shift << "},\n";
    // A const at namespace scope is otherwise private to its source file; the extern declaration
    // lets others link to it. The kerning count is the true one, so a placeholder element is not
    // counted.
    out << "};\n\nextern const GlyphAtlas " << symbol << ";\nconst GlyphAtlas " << symbol << " = {" << atlas.height
        << ", glyphs, pixels, kerning, " << atlas.kerning.size() << ", " << atlas.lineSkip << "};\n";
    return out.str();
}
