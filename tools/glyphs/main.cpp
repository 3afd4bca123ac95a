// glissade-glyphs: writes the glyph atlas of a font as C++ source, for the browser's build,
// whose graphics library has no FreeType of its own.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "glyph_atlas_maker.h"

// Turns the command line into one rasterised font and one written source file. main checks the
// arguments, has makeGlyphAtlas fill the atlas, and opens the output only after that worked, so a
// font that fails leaves an existing output file as it was. Status 2 stands for a usage mistake, 1
// for a font or file that failed.
static void printUsage(FILE* out)
{
    std::fputs("Usage: glissade-glyphs FONT.ttf POINTS OUTPUT.cpp [SYMBOL]\n"
               "\n"
               "Rasterises every Latin-1 character of the font at the point size as SDL_ttf does\n"
               "for solid text, with its kerning, and writes them as the C++ definition of\n"
               "a GlyphAtlas named SYMBOL (GlyphAtlasPOINTS without it; src/gfx/glyph_text.h).\n"
               "The browser's build draws its text with it.\n",
               out);
}

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) {
        printUsage(stdout);
        return 0;
    }
    if (argc != 4 && argc != 5) {
        std::fputs("glissade-glyphs: needs a font file, a point size and an output file (try --help)\n", stderr);
        return 2;
    }
    const std::string points = argv[2];
    // The length is tested before atoi runs, so the number cannot overflow. "012" is taken as 12,
    // while "000" passes the digit test and is refused by its value.
    if (points.empty() || points.size() > 3 || points.find_first_not_of("0123456789") != std::string::npos ||
        std::atoi(points.c_str()) < 1) {
        std::fprintf(stderr, "glissade-glyphs: the point size is a whole number from 1 to 999, not '%s'\n",
                     points.c_str());
        return 2;
    }
    const int pointSize = std::atoi(points.c_str());
    MadeGlyphAtlas atlas;
    std::string error;
    if (!makeGlyphAtlas(argv[1], pointSize, atlas, error)) {
        std::fprintf(stderr, "glissade-glyphs: %s\n", error.c_str());
        return 1;
    }
    const std::string fontPath = argv[1];
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string fontName = fontPath.substr(fontPath.find_last_of('/') + 1);
    std::ofstream out(argv[3], std::ios::binary);
    const std::string symbol = argc == 5 ? argv[4] : "GlyphAtlas" + std::to_string(pointSize);
    out << glyphAtlasSource(atlas, symbol, fontName, pointSize);
    out.close();
    // Tested after close, so a failed open, write or final flush all show here.
    if (!out) {
        std::fprintf(stderr, "glissade-glyphs: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
