// Lettering for the artwork: TrueType text rendered to a coverage mask and painted on a canvas.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

typedef struct _TTF_Font TTF_Font;

// The coverage of rendered text, 0 to 1 per pixel; w x h is the font's full line box.
struct LetterMask {
    int w = 0, h = 0;
    std::vector<double> alpha;
};

// Opens (once) the face file of the font folder at a point size; exits with a message when
// the file cannot be opened, since no artwork can be made without it.
TTF_Font* face(const std::string& fileName, int pointSize);
void setFontFolder(const std::string& folder);
void closeFaces();

// smooth: anti-aliased edges; otherwise each pixel is fully inked or not at all.
LetterMask renderMask(TTF_Font* font, const std::string& utf8, bool smooth);
int textWidth(TTF_Font* font, const std::string& utf8);

// The mask grown by radius pixels in every direction (for outlines and glows).
LetterMask grownMask(const LetterMask& mask, int radius);

// Paints the mask at (x, y), each pixel in colourAt(x, y) of the canvas.
void paintMask(Canvas& c, const LetterMask& mask, int x, int y, const std::function<Rgb(int, int)>& colourAt,
               double alpha = 1.0);
void paintMask(Canvas& c, const LetterMask& mask, int x, int y, Rgb colour, double alpha = 1.0);

// Plain text, and text with a one-pixel outline around it (the mask grown by one), at (x, y).
void drawLettering(Canvas& c, int x, int y, const std::string& utf8, TTF_Font* font, Rgb colour,
                   bool smooth = true);
void drawOutlinedLettering(Canvas& c, int x, int y, const std::string& utf8, TTF_Font* font, Rgb colour,
                           Rgb outline, bool smooth = true);
