// The graphics seam in the browser. Emscripten's SDL 1.2 keeps every surface as a canvas: it
// has no SDL_DisplayFormat (and needs none: its surfaces share one format), ignores colour
// keys, must not close a memory stream with SDL_RWclose, and draws SDL_ttf's text with the
// browser's own antialiased fonts. So the see-through colour is made transparent in the
// image itself, and text is drawn from the glyphs that the desktop's SDL_ttf rasterised at
// build time (GameGlyphAtlases), pixel for pixel as on the desktop.
#include "gfx/platform.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "gfx/glyph_text.h"
#include "gfx/images.h"

SDL_Surface* loadImage(const unsigned char* data, size_t length)
{
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(length));
    SDL_Surface* decoded = SDL_LoadBMP_RW(stream, 0);
    SDL_FreeRW(stream);
    return decoded;
}

// A canvas pixel (bytes R, G, B, A) at the 16-bit display's precision, 5, 6 and 5 bits.
static uint16_t rgb565(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

void keyOutColour(SDL_Surface* image, Uint8 r, Uint8 g, Uint8 b)
{
    const uint16_t key = rgb565(r, g, b);
    SDL_LockSurface(image);
    auto* pixels = static_cast<uint8_t*>(image->pixels);
    for (int y = 0; y < image->h; ++y) {
        uint8_t* pixel = pixels + static_cast<long>(y) * image->pitch;
        for (int x = 0; x < image->w; ++x, pixel += 4)
            if (rgb565(pixel[0], pixel[1], pixel[2]) == key)
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;  // fully transparent: the canvas blends it away
    }
    SDL_UnlockSurface(image);
}

// Emscripten's TTF_OpenFont reads no file and cannot fail; it only gives a handle for the rest
// of the game to pass around. The glyphs are built in, one atlas a size: each handle is
// remembered with its size's atlas.
static std::unordered_map<TTF_Font*, const GlyphAtlas*> fontAtlases;

static const GlyphAtlas* atlasOfSize(int pointSize)
{
    for (int i = 0; i < GameGlyphAtlasCount; ++i)
        if (GameGlyphAtlases[i].pointSize == pointSize)
            return GameGlyphAtlases[i].atlas;
    return nullptr;
}

static const GlyphAtlas* atlasOf(TTF_Font* font)
{
    const auto found = fontAtlases.find(font);
    return found == fontAtlases.end() ? nullptr : found->second;
}

TTF_Font* openGameFont(int pointSize)
{
    // A size without glyphs cannot be had, as a font file that does not open on the desktop.
    const GlyphAtlas* atlas = atlasOfSize(pointSize);
    if (!atlas)
        return nullptr;
    TTF_Font* font = TTF_OpenFont(FontFileName, pointSize);
    if (font)
        fontAtlases[font] = atlas;
    return font;
}

void closeGameFont(TTF_Font* font)
{
    fontAtlases.erase(font);
    TTF_CloseFont(font);
}

int renderedTextWidth(TTF_Font* font, const char* text)
{
    const GlyphAtlas* atlas = atlasOf(font);
    return atlas && text ? solidTextWidth(*atlas, text) : 0;
}

int fontLineSkip(TTF_Font* font)
{
    const GlyphAtlas* atlas = atlasOf(font);
    return atlas ? atlas->lineSkip : 0;
}

// A rendering as a transparent canvas of its size with the ink opaque, like the desktop's keyed one.
static SDL_Surface* renderText(const GlyphAtlas& atlas, const char* text, SDL_Color colour)
{
    const GlyphMask mask = renderSolidText(atlas, text);
    if (mask.empty())
        return nullptr;
    SDL_Surface* rendering =
        SDL_CreateRGBSurface(SDL_SWSURFACE, mask.width, mask.height, 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000);
    if (!rendering)
        return nullptr;
    SDL_LockSurface(rendering);
    for (int row = 0; row < mask.height; ++row) {
        uint8_t* pixel = static_cast<uint8_t*>(rendering->pixels) + static_cast<long>(row) * rendering->pitch;
        for (int column = 0; column < mask.width; ++column, pixel += 4) {
            const bool ink = mask.at(column, row);
            pixel[0] = ink ? colour.r : 0;
            pixel[1] = ink ? colour.g : 0;
            pixel[2] = ink ? colour.b : 0;
            pixel[3] = ink ? 255 : 0;
        }
    }
    SDL_UnlockSurface(rendering);
    return rendering;
}

// The menus and the play screen write the same few strings on every pass. Making a canvas for
// each costs the browser far more than the desktop's renderer costs the desktop, so the
// renderings are kept, a bounded number of them: the pixels drawn are the same either way.
constexpr size_t KeptRenderings = 64;
static std::unordered_map<std::string, SDL_Surface*> keptRenderings;

static SDL_Surface* keptRendering(const GlyphAtlas& atlas, const char* text, SDL_Color colour)
{
    const std::string key = std::string(text) + '\0' + char(colour.r) + char(colour.g) + char(colour.b) +
                            std::to_string(reinterpret_cast<uintptr_t>(&atlas));
    const auto found = keptRenderings.find(key);
    if (found != keptRenderings.end())
        return found->second;
    if (keptRenderings.size() >= KeptRenderings) {
        for (auto& kept : keptRenderings)
            if (kept.second)
                SDL_FreeSurface(kept.second);
        keptRenderings.clear();
    }
    return keptRenderings[key] = renderText(atlas, text, colour);
}

void drawText(SDL_Surface* target, int x, int y, const char* text, SDL_Color colour, TTF_Font* font)
{
    const GlyphAtlas* atlas = atlasOf(font);
    if (!atlas || !text || !*text)
        return;
    SDL_Surface* rendering = keptRendering(*atlas, text, colour);
    if (!rendering)
        return;
    SDL_Rect to{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(rendering->w),
                static_cast<Uint16>(rendering->h)};
    SDL_BlitSurface(rendering, nullptr, target, &to);
}
