// Rendering of lettering with SDL_ttf into coverage masks, and painting them onto a canvas.
#include "lettering.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// Used by face() only when it opens a font. The cache below is keyed without the folder, so a
// change made later does not affect a face that is already open; set the folder before the first
// face().
std::string fontFolder = ".";
// Owns the open fonts, one per file name and point size; callers of face() borrow the pointers
// until closeFaces().
std::map<std::pair<std::string, int>, TTF_Font*> openFaces;

// The surface must be locked. The row is found in bytes because pitch may include padding beyond
// the pixels; only then is it read as 32-bit values.
Uint32 surfacePixel(SDL_Surface* s, int x, int y)
{
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    switch (s->format->BytesPerPixel) {
    case 1:
        return row[x];
    case 4:
        return reinterpret_cast<const Uint32*>(row)[x];
    default:
        return 0;
    }
}

}  // namespace

void setFontFolder(const std::string& folder)
{
    fontFolder = folder;
}

TTF_Font* face(const std::string& fileName, int pointSize)
{
    auto key = std::make_pair(fileName, pointSize);
    auto found = openFaces.find(key);
    if (found != openFaces.end())
        return found->second;
    std::string path = fontFolder + "/" + fileName;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (!font) {
        std::fprintf(stderr, "glissade-artwork: cannot open the font %s: %s\n", path.c_str(), TTF_GetError());
        std::exit(1);
    }
    openFaces[key] = font;
    return font;
}

void closeFaces()
{
    // Pointers handed out by face() dangle after this, and it has to run before TTF_Quit().
    for (auto& [key, font] : openFaces)
        TTF_CloseFont(font);
    openFaces.clear();
}

LetterMask renderMask(TTF_Font* font, const std::string& utf8, bool smooth)
{
    LetterMask mask;
    // SDL_ttf can report zero-width text as an error, which would end the program below. An empty
    // mask paints nothing.
    if (utf8.empty())
        return mask;
    SDL_Color white{255, 255, 255, 0};
    SDL_Surface* text = smooth ? TTF_RenderUTF8_Blended(font, utf8.c_str(), white)
                               : TTF_RenderUTF8_Solid(font, utf8.c_str(), white);
    if (!text) {
        std::fprintf(stderr, "glissade-artwork: cannot render \"%s\": %s\n", utf8.c_str(), TTF_GetError());
        std::exit(1);
    }
    SDL_LockSurface(text);
    mask.w = text->w;
    mask.h = text->h;
    mask.alpha.resize(static_cast<size_t>(mask.w) * mask.h);
    for (int y = 0; y < mask.h; ++y)
        for (int x = 0; x < mask.w; ++x) {
            Uint32 p = surfacePixel(text, x, y);
            double a = 0.0;
            // Blended text is white throughout and carries its coverage in the alpha channel: 128
            // becomes about 0.5.
            if (smooth)
                a = ((p & text->format->Amask) >> text->format->Ashift) / 255.0;
            else
                a = p != 0 ? 1.0 : 0.0;  // index 0 is the transparent background
            mask.alpha[static_cast<size_t>(y) * mask.w + x] = a;
        }
    SDL_UnlockSurface(text);
    SDL_FreeSurface(text);
    return mask;
}

int textWidth(TTF_Font* font, const std::string& utf8)
{
    int w = 0, h = 0;
    TTF_SizeUTF8(font, utf8.c_str(), &w, &h);
    return w;
}

// Adds a margin of radius on each side, so a 10 x 8 mask grown by 1 is 12 x 10 and must be painted
// at x - radius, y - radius to stay aligned.
LetterMask grownMask(const LetterMask& mask, int radius)
{
    LetterMask grown{mask.w + 2 * radius, mask.h + 2 * radius, {}};
    grown.alpha.assign(static_cast<size_t>(grown.w) * grown.h, 0.0);
    for (int y = 0; y < grown.h; ++y)
        for (int x = 0; x < grown.w; ++x) {
            // The strongest coverage under the pen, not the sum, so values stay within 0 to 1. At
            // radius 2 the offset (2, 1) counts, as 5 <= 5, but (2, 2) does not, as 8 > 5.
            double best = 0.0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    // A rounded pen: skip the far corners of larger radii.
                    if (radius > 1 && dx * dx + dy * dy > radius * radius + 1)
                        continue;
                    int sx = x - radius + dx, sy = y - radius + dy;
                    if (sx >= 0 && sy >= 0 && sx < mask.w && sy < mask.h)
                        best = std::max(best, mask.alpha[static_cast<size_t>(sy) * mask.w + sx]);
                }
            grown.alpha[static_cast<size_t>(y) * grown.w + x] = best;
        }
    return grown;
}

void paintMask(Canvas& c, const LetterMask& mask, int x, int y, const std::function<Rgb(int, int)>& colourAt,
               double alpha)
{
    for (int my = 0; my < mask.h; ++my)
        for (int mx = 0; mx < mask.w; ++mx) {
            // colourAt receives canvas positions, not mask positions, so a gradient can run on
            // across separate pieces of lettering.
            double a = mask.alpha[static_cast<size_t>(my) * mask.w + mx];
            if (a > 0.0)
                blendPixel(c, x + mx, y + my, colourAt(x + mx, y + my), a * alpha);
        }
}

void paintMask(Canvas& c, const LetterMask& mask, int x, int y, Rgb colour, double alpha)
{
    paintMask(c, mask, x, y, [colour](int, int) { return colour; }, alpha);
}

void drawLettering(Canvas& c, int x, int y, const std::string& utf8, TTF_Font* font, Rgb colour, bool smooth)
{
    paintMask(c, renderMask(font, utf8, smooth), x, y, colour);
}

void drawOutlinedLettering(Canvas& c, int x, int y, const std::string& utf8, TTF_Font* font, Rgb colour,
                           Rgb outline, bool smooth)
{
    LetterMask mask = renderMask(font, utf8, smooth);
    // The outline goes first, because the grown mask also covers the letters themselves; the shift
    // by one cancels its margin.
    paintMask(c, grownMask(mask, 1), x - 1, y - 1, outline);
    paintMask(c, mask, x, y, colour);
}
