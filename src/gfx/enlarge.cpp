// The display: each composed frame shown, enlarged onto a framebuffer larger than 320x240.
#include "gfx/enlarge.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gfx/layout.h"

int wholeEnlargement(int screenWidth, int screenHeight)
{
    // The tighter direction decides: 1024x600 gives 3 across and 2 down, so 2. A negative size
    // ends as 0.
    return std::max(0, std::min(screenWidth / ScreenWidth, screenHeight / ScreenHeight));
}

// One source row widened factor times into the first of the enlargement's rows.
template <typename Pixel>
static void widenRow(const Pixel* source, Pixel* target, int width, int factor)
{
    if (factor == 2) {  // the common case, written out for the compiler
        for (int x = 0; x < width; ++x) {
            target[2 * x] = source[x];
            target[2 * x + 1] = source[x];
        }
        return;
    }
    // The target moves on with each copy: at factor 3, pixels A B become A A A B B B.
    for (int x = 0; x < width; ++x)
        for (int copy = 0; copy < factor; ++copy)
            *target++ = source[x];
}

// Widens each frame row once and copies the finished row for the lines below it. Pixels are moved
// unconverted, so Pixel must match the depth of both surfaces.
template <typename Pixel>
static void enlargeRows(SDL_Surface* frame, SDL_Surface* screen, int factor)
{
    // On 1366x768 the factor is 3, which leaves borders of (1366 - 960) / 2 = 203 at the left and
    // (768 - 720) / 2 = 24 at the top.
    const int left = (screen->w - frame->w * factor) / 2;
    const int top = (screen->h - frame->h * factor) / 2;
    // Only the picture's own width is copied, not the whole pitch, so the borders stay untouched.
    const size_t rowBytes = static_cast<size_t>(frame->w) * factor * sizeof(Pixel);
    const auto* sourceRows = static_cast<const uint8_t*>(frame->pixels);
    auto* targetRows = static_cast<uint8_t*>(screen->pixels) + static_cast<size_t>(top) * screen->pitch +
                       static_cast<size_t>(left) * sizeof(Pixel);
    for (int y = 0; y < frame->h; ++y) {
        // The pitch is in bytes and may exceed the visible row, so rows are stepped in bytes and
        // cast to pixels afterwards.
        uint8_t* first = targetRows + static_cast<size_t>(y) * factor * screen->pitch;
        widenRow(reinterpret_cast<const Pixel*>(sourceRows + static_cast<size_t>(y) * frame->pitch),
                 reinterpret_cast<Pixel*>(first), frame->w, factor);
        for (int copy = 1; copy < factor; ++copy)
            std::memcpy(first + static_cast<size_t>(copy) * screen->pitch, first, rowBytes);
    }
}

void enlargeFrame(SDL_Surface* frame, SDL_Surface* screen, int factor)
{
    // A surface that needs locking has usable pixels only while locked; when the lock fails, this
    // frame is skipped.
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0)
        return;
    if (screen->format->BytesPerPixel == 2)
        enlargeRows<uint16_t>(frame, screen, factor);
    else if (screen->format->BytesPerPixel == 4)
        enlargeRows<uint32_t>(frame, screen, factor);
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
}

FramebufferMode shownFramebufferMode(const FramebufferMode& before, const FramebufferMode& after)
{
    const int bytesPerPixel = after.bitsPerPixel / 8;
    // A depth under 8 bits would make the next division one by zero.
    if (bytesPerPixel <= 0)
        return after;
    // Before 1280 wide, after 320 wide at 16 bits: 2560 bytes a line are still 1280 pixels, so the
    // mode before is shown. With 640 bytes the line is 320 pixels and the mode after holds.
    const int linePixels = after.lineBytes / bytesPerPixel;
    const bool keptItsLines = before.width > after.width && linePixels >= before.width;
    return keptItsLines ? before : after;
}

SDL_Surface* openEnlargedDisplay(int width, int height, Uint32 flags)
{
    SDL_Surface* screen =
        wholeEnlargement(width, height) >= 2 ? SDL_SetVideoMode(width, height, ScreenDepth, flags) : nullptr;
    // The library may hand back another size or depth than asked for, and enlargeFrame copies only
    // 2 or 4 bytes a pixel.
    const bool usable = screen && screen->w == width && screen->h == height &&
                        (screen->format->BytesPerPixel == 2 || screen->format->BytesPerPixel == 4);
    if (!usable) {
        SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, 0);
        return nullptr;
    }
    const SDL_PixelFormat* format = screen->format;
    // The depth and masks come from the screen as opened, not from ScreenDepth, because the rows
    // are copied without conversion.
    SDL_Surface* frame = SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth, ScreenHeight, format->BitsPerPixel,
                                              format->Rmask, format->Gmask, format->Bmask, format->Amask);
    if (!frame) {
        SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, 0);
        return nullptr;
    }
    // The frames cover the middle only: the borders stay as cleared here.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_Flip(screen);
    return frame;
}

SDL_Surface* enlargedDisplayIfLarger(SDL_Surface* display, const FramebufferMode& before)
{
    char driver[16] = "";
    FramebufferMode after;
    // The checks run in this order so that the device is read only when the library draws on the
    // framebuffer.
    if (!SDL_VideoDriverName(driver, sizeof driver) || std::strcmp(driver, "fbcon") != 0 ||
        !readFramebufferMode(after))
        return display;
    const FramebufferMode shown = shownFramebufferMode(before, after);
    if (wholeEnlargement(shown.width, shown.height) < 2)
        return display;
    // From here the old display surface must not be used: setting a mode replaces the library's
    // screen, whether the larger one opens or not.
    SDL_Surface* frame = openEnlargedDisplay(shown.width, shown.height);
    // The 320x240 mode was set again when the larger one failed: the game runs as before.
    return frame ? frame : SDL_GetVideoSurface();
}

ShownPicture shownPicture(SDL_Surface* display)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (!screen || !display || screen == display)
        return ShownPicture{};
    // The same centring as in enlargeRows, and the two must change together. A 1024x600 screen
    // gives factor 2, left 192 and top 60.
    const int factor = wholeEnlargement(screen->w, screen->h);
    return ShownPicture{(screen->w - ScreenWidth * factor) / 2, (screen->h - ScreenHeight * factor) / 2, factor};
}

// Wraps to 0 after 2^32 frames, so counts should be compared for equality, not for order.
static uint32_t flipCount = 0;

uint32_t displayFlipCount() { return flipCount; }

void flipDisplay(SDL_Surface* display)
{
    ++flipCount;
    SDL_Surface* screen = SDL_GetVideoSurface();
    // A display that is not the library's screen is the composition surface. The factor is worked
    // out anew from the screen, so none has to be stored.
    if (screen && screen != display) {
        enlargeFrame(display, screen, wholeEnlargement(screen->w, screen->h));
        SDL_Flip(screen);
        return;
    }
    SDL_Flip(display);
}
