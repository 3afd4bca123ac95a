// Drawing primitives of the artwork generator over a plain true-colour pixel array.
#include "canvas.h"

#include <algorithm>
#include <cmath>

Canvas makeCanvas(int w, int h, Rgb fill)
{
    Canvas canvas;
    canvas.w = w;
    canvas.h = h;
    canvas.pixels.assign(static_cast<size_t>(w) * h, fill);
    return canvas;
}

bool insideCanvas(const Canvas& c, int x, int y)
{
    return x >= 0 && y >= 0 && x < c.w && y < c.h;
}

// Does no bounds check of its own, so a caller tests insideCanvas first, as blendPixel and
// copyRect do.
Rgb pixelOf(const Canvas& c, int x, int y)
{
    return c.pixels[static_cast<size_t>(y) * c.w + x];
}

// Pixels off the canvas are dropped silently, which lets the shapes below run over an edge without
// clipping themselves.
void putPixel(Canvas& c, int x, int y, Rgb colour)
{
    if (insideCanvas(c, x, y))
        c.pixels[static_cast<size_t>(y) * c.w + x] = colour;
}

static uint8_t channel(double value)
{
    // Clamping comes before the narrowing cast, because 300 would otherwise wrap round to 44
    // instead of stopping at 255.
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

Rgb mix(Rgb a, Rgb b, double t)
{
    return Rgb{channel(a.r + (b.r - a.r) * t), channel(a.g + (b.g - a.g) * t), channel(a.b + (b.b - a.b) * t)};
}

Rgb shade(Rgb colour, double factor)
{
    // Both branches meet at 1.0, which leaves the colour as it is. Above that the excess is the
    // share of white: a channel of 100 at 1.25 becomes 100 + 155 * 0.25 = 138.75, rounded to 139,
    // and 2.0 gives pure white.
    if (factor <= 1.0)
        return mix(Rgb{0, 0, 0}, colour, factor);
    return mix(colour, Rgb{255, 255, 255}, factor - 1.0);
}

Rgb grey(int level)
{
    uint8_t v = channel(level);
    return Rgb{v, v, v};
}

void blendPixel(Canvas& c, int x, int y, Rgb colour, double alpha)
{
    if (!insideCanvas(c, x, y) || alpha <= 0.0)
        return;
    putPixel(c, x, y, mix(pixelOf(c, x, y), colour, std::min(alpha, 1.0)));
}

void fillRect(Canvas& c, int x, int y, int w, int h, Rgb colour)
{
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            putPixel(c, px, py, colour);
}

void frameRect(Canvas& c, int x, int y, int w, int h, Rgb colour)
{
    fillRect(c, x, y, w, 1, colour);
    fillRect(c, x, y + h - 1, w, 1, colour);
    fillRect(c, x, y, 1, h, colour);
    fillRect(c, x + w - 1, y, 1, h, colour);
}

void bevelRect(Canvas& c, int x, int y, int w, int h, int thickness, Rgb light, Rgb dark)
{
    for (int i = 0; i < thickness; ++i) {
        int left = x + i, top = y + i, right = x + w - 1 - i, bottom = y + h - 1 - i;
        for (int px = left; px <= right; ++px) {
            putPixel(c, px, top, light);
            putPixel(c, px, bottom, dark);
        }
        // These columns repaint the corners, leaving the top right dark and the bottom left light,
        // so the diagonal mix has to come after them.
        for (int py = top; py <= bottom; ++py) {
            putPixel(c, left, py, light);
            putPixel(c, right, py, dark);
        }
        // The two corners where light meets dark are split along the diagonal.
        putPixel(c, right, top, mix(light, dark, 0.5));
        putPixel(c, left, bottom, mix(light, dark, 0.5));
    }
}

void gradientRect(Canvas& c, int x, int y, int w, int h, Rgb top, Rgb bottom)
{
    for (int py = 0; py < h; ++py) {
        // Dividing by h - 1 lets the last row reach the bottom colour exactly: five rows take 0,
        // 0.25, 0.5, 0.75 and 1. A single row takes the top colour and avoids dividing by zero.
        Rgb colour = mix(top, bottom, h > 1 ? static_cast<double>(py) / (h - 1) : 0.0);
        fillRect(c, x, y + py, w, 1, colour);
    }
}

// Coverage of a pixel by a shape, estimated on a 4 x 4 grid of sample points.
template <typename Inside>
static double coverage(int px, int py, Inside inside)
{
    // Pixel px spans px to px + 1, sampled at 0.125, 0.375, 0.625 and 0.875 each way, so coverage
    // moves in steps of 1/16.
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            hits += inside(px + (sx + 0.5) / 4.0, py + (sy + 0.5) / 4.0) ? 1 : 0;
    return hits / 16.0;
}

// Both radii must be above zero, since the test divides by them. Whole coordinates are pixel
// edges: centre 8 with radius 8 fills columns 0 to 15.
void fillEllipse(Canvas& c, double cx, double cy, double rx, double ry, Rgb colour, double alpha)
{
    auto inside = [&](double x, double y) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    for (int py = static_cast<int>(std::floor(cy - ry)); py <= static_cast<int>(std::ceil(cy + ry)); ++py)
        for (int px = static_cast<int>(std::floor(cx - rx)); px <= static_cast<int>(std::ceil(cx + rx)); ++px)
            blendPixel(c, px, py, colour, alpha * coverage(px, py, inside));
}

void strokeLine(Canvas& c, double x0, double y0, double x1, double y1, double width, Rgb colour, double alpha)
{
    double dx = x1 - x0, dy = y1 - y0;
    // The tiny minimum keeps a stroke of no length from dividing zero by zero; it comes out as a
    // round dot.
    double lengthSquared = std::max(dx * dx + dy * dy, 1e-9);
    double half = width / 2.0;
    auto inside = [&](double x, double y) {
        // Finds the nearest point of the segment; holding t within 0 to 1 gives the stroke round
        // ends.
        double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / lengthSquared, 0.0, 1.0);
        double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
        return ex * ex + ey * ey <= half * half;
    };
    int left = static_cast<int>(std::floor(std::min(x0, x1) - half));
    int right = static_cast<int>(std::ceil(std::max(x0, x1) + half));
    int top = static_cast<int>(std::floor(std::min(y0, y1) - half));
    int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + half));
    for (int py = top; py <= bottom; ++py)
        for (int px = left; px <= right; ++px)
            blendPixel(c, px, py, colour, alpha * coverage(px, py, inside));
}

void copyRect(const Canvas& source, int sx, int sy, int w, int h, Canvas& target, int dx, int dy)
{
    // Places outside the source leave the target untouched. The source's exactColours are not
    // carried over.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (insideCanvas(source, sx + x, sy + y))
                putPixel(target, dx + x, dy + y, pixelOf(source, sx + x, sy + y));
}

uint32_t nextRandom(Random& random)
{
    // xorshift32: tiny, and the same on every machine.
    uint32_t x = random.state;
    // The state must not start at zero, since shifts and xors would keep it there for good. A
    // state of 1 gives 270369.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random.state = x;
    return x;
}

double randomUnit(Random& random)
{
    // Keeps the top 24 bits and divides by 2 to the 24th, so the largest result stays just below
    // 1.
    return (nextRandom(random) >> 8) / 16777216.0;
}
