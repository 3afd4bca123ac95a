// The graphics seam on the desktop and the consoles: the library's own decoder, colour key and SDL_ttf.
#include "gfx/platform.h"

#include "gfx/images.h"

SDL_Surface* loadImage(const unsigned char* data, size_t length)
{
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(length));
    SDL_Surface* decoded = SDL_LoadBMP_RW(stream, 0);
    SDL_RWclose(stream);
    if (!decoded)
        return nullptr;
    SDL_Surface* converted = SDL_DisplayFormat(decoded);
    SDL_FreeSurface(decoded);
    return converted;
}

void keyOutColour(SDL_Surface* image, Uint8 r, Uint8 g, Uint8 b)
{
    // Compared after the conversion to the display format, so at the display's precision.
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, SDL_MapRGB(image->format, r, g, b));
}

TTF_Font* openGameFont(int pointSize) { return TTF_OpenFont(FontFileName, pointSize); }

void closeGameFont(TTF_Font* font) { TTF_CloseFont(font); }

int renderedTextWidth(TTF_Font* font, const char* text)
{
    int w = 0, h = 0;
    if (!font || !text || !*text || TTF_SizeText(font, text, &w, &h) != 0)
        return 0;
    return w;
}

int fontLineSkip(TTF_Font* font) { return TTF_FontLineSkip(font); }

void drawText(SDL_Surface* target, int x, int y, const char* text, SDL_Color colour, TTF_Font* font)
{
    if (!font || !text || !*text)
        return;
    SDL_Surface* rendering = TTF_RenderText_Solid(font, text, colour);
    if (!rendering)
        return;
    SDL_Rect to{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(rendering->w),
                static_cast<Uint16>(rendering->h)};
    SDL_BlitSurface(rendering, nullptr, target, &to);
    SDL_FreeSurface(rendering);
}
