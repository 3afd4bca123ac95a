// Full screen on the desktop: the library's screen at the desktop's size, the picture composed
// at 320x240 and enlarged onto it at each flip (flipDisplay), as on a large framebuffer.
#include "gfx/full_screen.h"

#include <cstring>

#include "gfx/enlarge.h"
#include "gfx/layout.h"

// The desktop's size before the game set its mode; 0 where the library could not tell.
static int desktopWidth = 0;
static int desktopHeight = 0;

bool inWindowSystem()
{
    char driver[16] = "";
    if (!SDL_VideoDriverName(driver, sizeof driver))
        return false;
    return std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0;
}

void noteDesktopSize()
{
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info) {
        desktopWidth = info->current_w;
        desktopHeight = info->current_h;
    }
}

// The game's window at its own size, the library's screen itself.
static SDL_Surface* windowedDisplay() { return SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, 0); }

static bool isFullScreen(const SDL_Surface* screen) { return screen && (screen->flags & SDL_FULLSCREEN) != 0; }

// A copy of the picture on the display, which setting a mode takes away with the old screen.
static SDL_Surface* copyOfPicture(SDL_Surface* display)
{
    return SDL_ConvertSurface(display, display->format, SDL_SWSURFACE);
}

SDL_Surface* toggleFullScreen(SDL_Surface* display)
{
    if (!inWindowSystem())
        return display;  // a framebuffer is the whole screen already
    SDL_Surface* picture = copyOfPicture(display);
    if (!picture)
        return display;
    const bool leaving = isFullScreen(SDL_GetVideoSurface());
    if (display != SDL_GetVideoSurface())
        SDL_FreeSurface(display);  // the composition surface of the mode before
    SDL_Surface* next = leaving ? nullptr : openEnlargedDisplay(desktopWidth, desktopHeight, SDL_FULLSCREEN);
    if (!next)
        next = windowedDisplay();
    if (next)
        SDL_BlitSurface(picture, nullptr, next, nullptr);
    SDL_FreeSurface(picture);
    return next;
}
