// The display: showing each composed frame, and on a larger framebuffer the 320x240
// composition enlarged by a whole factor.
#pragma once

#include <SDL.h>

// The largest whole factor by which the game's 320x240 frame fits on a screen of this
// size: 0 when it does not fit at all, 1 when it fits but cannot be enlarged.
int wholeEnlargement(int screenWidth, int screenHeight);

// Copies frame onto screen with each pixel drawn as a factor x factor square
// (nearest-neighbour), the enlargement centred; the rest of the screen is left as it is.
// Both surfaces have the same pixel format, 2 or 4 bytes a pixel; factor is at least 1 and
// the enlargement fits.
void enlargeFrame(SDL_Surface* frame, SDL_Surface* screen, int factor);

// A framebuffer's geometry as its device reports it: the visible mode, and the bytes of
// one scanline of the memory that is shown.
struct FramebufferMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int lineBytes = 0;
};

// The framebuffer device's geometry now (SDL_FBDEV, else /dev/fb0); false without one.
bool readFramebufferMode(FramebufferMode& mode);

// The size the screen really shows once the library set the game's mode, from the mode
// before and after. A framebuffer that a DRM driver emulates (virtio-gpu's, say) accepts a
// smaller mode and reports it, yet goes on showing its whole scanlines: its lines stay as
// wide as the mode before, so the mode before is what shows. Otherwise the mode after is.
FramebufferMode shownFramebufferMode(const FramebufferMode& before, const FramebufferMode& after);

// Where the library draws on the framebuffer and the mode it shows for the game (from the
// geometry before, read ahead of SDL_SetVideoMode, and now) is larger than 320x240 by a
// whole factor of 2 or more (a fixed panel, or a framebuffer that a DRM driver emulates),
// opens the framebuffer at that size, clears it to black and returns a 320x240 surface in
// its format to compose the frames on: flipDisplay enlarges each onto the screen.
// Otherwise (under X, in the dummy driver, where the framebuffer took 320x240, or when
// anything fails) returns display unchanged.
SDL_Surface* enlargedDisplayIfLarger(SDL_Surface* display, const FramebufferMode& before);

// The same for a screen of width x height, whatever the driver: opens that video mode (with
// the library's mode flags, SDL_FULLSCREEN say) and returns the composition surface, or nullptr
// (the 320x240 window set again) when the mode cannot be opened or the screen is too small to
// enlarge onto.
SDL_Surface* openEnlargedDisplay(int width, int height, Uint32 flags = 0);

// Where the picture composed on the display lies on the library's screen: its top left corner
// and its enlargement (the origin and 1 where the display is the screen itself).
struct ShownPicture {
    int left = 0;
    int top = 0;
    int factor = 1;
};
ShownPicture shownPicture(SDL_Surface* display);

// Shows what was drawn on the display surface. Where the display is not the library's screen
// but the 320x240 composition surface of a larger framebuffer (enlargedDisplayIfLarger), this
// is the one place where the frame is enlarged onto the screen.
void flipDisplay(SDL_Surface* display);

// How many frames flipDisplay has shown so far. A loop that draws only when its picture changes
// compares it with the count after its own last frame: anything shown since (a panel, a title
// plate, a slide) has to be drawn over.
uint32_t displayFlipCount();
