// Where the desktop's graphics library and the browser's differ: decoding an image, a
// see-through colour, the fonts and text. Each build links one implementation of these
// (platform_native.cpp or platform_web.cpp); every other drawing goes through the library alike.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>

// Decodes a BMP held in memory and converts it to the display format; the caller owns the result.
SDL_Surface* loadImage(const unsigned char* data, size_t length);

// Makes every pixel of the image that has the colour (r, g, b) at the display's 16-bit
// precision see-through in later blits.
void keyOutColour(SDL_Surface* image, Uint8 r, Uint8 g, Uint8 b);

// The game's font (VeraBd.ttf) at the point size, or nullptr when it cannot be had.
TTF_Font* openGameFont(int pointSize);

// Closes a font that openGameFont gave.
void closeGameFont(TTF_Font* font);

// The width in pixels of the text's rendering in the font (0 for empty text or no font).
int renderedTextWidth(TTF_Font* font, const char* text);

// The distance from one line of the font's text to the next, in pixels.
int fontLineSkip(TTF_Font* font);

// Writes text (Latin-1, rendered solid) with its top-left corner at (x, y). Empty text draws nothing.
void drawText(SDL_Surface* target, int x, int y, const char* text, SDL_Color colour, TTF_Font* font);
