// Decoding the built-in images, the font, and the two drawing primitives.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>

#include "gfx/image_set.h"
#include "gfx/platform.h"

constexpr const char* FontFileName = "VeraBd.ttf";
constexpr int FontPointSize = 12;
// The cursor's see-through colour: every pixel of it shows the cell under the cursor.
constexpr Uint8 CursorKeyRed = 4;
constexpr Uint8 CursorKeyGreen = 4;
constexpr Uint8 CursorKeyBlue = 4;

// Decodes the nine built-in images into the display's format and opens the font.
// Returns false when the font file cannot be opened (the images are loaded either way).
bool loadAssets(ImageSet& images);

// Frees the images and closes the font, each only if it was loaded.
void releaseAssets(ImageSet& images);

// Copies the w x h rectangle at (sx, sy) of source to (dx, dy) of target, clipped by the library.
void blitRegion(SDL_Surface* source, int sx, int sy, SDL_Surface* target, int dx, int dy, int w, int h);

// Draws a whole image with its top-left corner at (x, y).
void blitWhole(SDL_Surface* source, SDL_Surface* target, int x, int y);

// Text as every screen of the game writes it: black, in the game's font.
void drawHudText(SDL_Surface* display, const ImageSet& images, int x, int y, const char* text);

