// The image set: built-in BMPs decoded at start-up, the font, and drawing primitives.
#include "gfx/images.h"

#include "gfx/embedded_assets.h"
#include "gfx/platform.h"

// Fills an ImageSet from BMPs in memory and a font, empties it again, and draws through thin
// wrappers over SDL's blit. The video mode must be set before loading, because the desktop's
// loadImage converts to the display's format. An image that fails to load stays null without
// changing the result, which depends on the font alone.
bool loadAssets(ImageSet& images)
{
    images.imgBoardBackground = loadImage(BoardBackgroundBmp, BoardBackgroundBmpLength);
    images.imgTitle = loadImage(TitleBmp, TitleBmpLength);
    images.imgPointer = loadImage(PointerBmp, PointerBmpLength);
    images.imgTiles = loadImage(TilesBmp, TilesBmpLength);
    images.imgSidePanel = loadImage(SidePanelBmp, SidePanelBmpLength);
    images.imgCursor = loadImage(CursorBmp, CursorBmpLength);
    // Keying reads the surface, so a null cursor must skip it. At 5-6-5 precision the key (4, 4,
    // 4) becomes (0, 1, 0), so pure black stays visible.
    if (images.imgCursor)
        keyOutColour(images.imgCursor, CursorKeyRed, CursorKeyGreen, CursorKeyBlue);
    images.imgMessages = loadImage(MessagesBmp, MessagesBmpLength);
    images.imgGameMenu = loadImage(GameMenuBmp, GameMenuBmpLength);
    images.imgMarks = loadImage(MarksBmp, MarksBmpLength);
    images.hudFont = openGameFont(FontPointSize);
    return images.hudFont != nullptr;
}

void releaseAssets(ImageSet& images)
{
    // Addresses of the members, so that the loop can null the set's own pointers and a second
    // release frees nothing twice.
    SDL_Surface** surfaces[] = {&images.imgBoardBackground, &images.imgTitle, &images.imgPointer,
                                &images.imgTiles,           &images.imgSidePanel, &images.imgCursor,
                                &images.imgMessages,        &images.imgGameMenu,  &images.imgMarks};
    for (SDL_Surface** surface : surfaces) {
        if (*surface)
            SDL_FreeSurface(*surface);
        *surface = nullptr;
    }
    if (images.hudFont)
        closeGameFont(images.hudFont);
    images.hudFont = nullptr;
}

void blitRegion(SDL_Surface* source, int sx, int sy, SDL_Surface* target, int dx, int dy, int w, int h)
{
    SDL_Rect from{static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_Rect to{static_cast<Sint16>(dx), static_cast<Sint16>(dy), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_BlitSurface(source, &from, target, &to);
}

void blitWhole(SDL_Surface* source, SDL_Surface* target, int x, int y)
{
    // SDL takes only the position from the target rectangle, so its size can stay 0.
    SDL_Rect to{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(source, nullptr, target, &to);
}

void drawHudText(SDL_Surface* display, const ImageSet& images, int x, int y, const char* text)
{
    // A null font is harmless here: drawText then returns without drawing.
    drawText(display, x, y, text, SDL_Color{0, 0, 0, 0}, images.hudFont);
}

