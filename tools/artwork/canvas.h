// A true-colour picture being drawn, and the drawing primitives the artwork is made of.
#pragma once

#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Canvas {
    int w = 0, h = 0;
    std::vector<Rgb> pixels;  // row by row from the top
    // Colours that the reduction to a palette must keep exactly: those of a piece laid over
    // another image, where a shade off would show as a seam.
    std::vector<Rgb> exactColours;
};

Canvas makeCanvas(int w, int h, Rgb fill);
bool insideCanvas(const Canvas& c, int x, int y);
Rgb pixelOf(const Canvas& c, int x, int y);
void putPixel(Canvas& c, int x, int y, Rgb colour);
// Mixes colour over the pixel with coverage alpha from 0 (nothing) to 1 (all).
void blendPixel(Canvas& c, int x, int y, Rgb colour, double alpha);

// Colour arithmetic: a mix of a and b (t 0 gives a), and a colour scaled towards black or white.
Rgb mix(Rgb a, Rgb b, double t);
Rgb shade(Rgb colour, double factor);  // factor < 1 darkens, > 1 lightens towards white
Rgb grey(int level);

void fillRect(Canvas& c, int x, int y, int w, int h, Rgb colour);
void frameRect(Canvas& c, int x, int y, int w, int h, Rgb colour);
// A raised bevel of the given thickness: light on the top and left, dark on the bottom and right.
void bevelRect(Canvas& c, int x, int y, int w, int h, int thickness, Rgb light, Rgb dark);
// A vertical gradient from top to bottom colour.
void gradientRect(Canvas& c, int x, int y, int w, int h, Rgb top, Rgb bottom);
// An anti-aliased filled ellipse centred on (cx, cy) in pixel coordinates.
void fillEllipse(Canvas& c, double cx, double cy, double rx, double ry, Rgb colour, double alpha = 1.0);
// An anti-aliased straight stroke of the given width.
void strokeLine(Canvas& c, double x0, double y0, double x1, double y1, double width, Rgb colour,
                double alpha = 1.0);
// Copies the w x h rectangle at (sx, sy) of source to (dx, dy) of target.
void copyRect(const Canvas& source, int sx, int sy, int w, int h, Canvas& target, int dx, int dy);

// A small deterministic random source, so every run draws the same textures.
struct Random {
    uint32_t state;
};
uint32_t nextRandom(Random& random);
double randomUnit(Random& random);  // in [0, 1)
