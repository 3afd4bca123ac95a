// The cell pictures (blocks, stone, fixed block, balls, arrows) and the two small images.
#include <algorithm>
#include <cmath>

#include "artwork.h"
#include "core/board.h"
#include "gfx/layout.h"

const Rgb BlockColours[4] = {{214, 38, 38}, {38, 92, 226}, {36, 168, 58}, {240, 196, 24}};

namespace {

constexpr double Pi = 3.14159265358979323846;

// Supersampled painting: colourAt returns false where the shape is absent.
template <typename ColourAt>
void paintSampled(Canvas& c, int left, int top, int w, int h, ColourAt colourAt)
{
    constexpr int Grid = 4;
    for (int py = top; py < top + h; ++py)
        for (int px = left; px < left + w; ++px) {
            double r = 0, g = 0, b = 0;
            int hits = 0;
            for (int sy = 0; sy < Grid; ++sy)
                for (int sx = 0; sx < Grid; ++sx) {
                    Rgb colour;
                    if (!colourAt(px + (sx + 0.5) / Grid, py + (sy + 0.5) / Grid, colour))
                        continue;
                    r += colour.r;
                    g += colour.g;
                    b += colour.b;
                    ++hits;
                }
            if (hits == 0)
                continue;
            Rgb mean{uint8_t(std::lround(r / hits)), uint8_t(std::lround(g / hits)), uint8_t(std::lround(b / hits))};
            blendPixel(c, px, py, mean, hits / double(Grid * Grid));
        }
}

}  // namespace

void drawBlockTile(Canvas& c, int x, int y, Rgb colour)
{
    // A face lit from the top left, fading to the lower right.
    for (int py = 0; py < 16; ++py)
        for (int px = 0; px < 16; ++px)
            putPixel(c, x + px, y + py, shade(colour, 1.18 - 0.0168 * (px + py)));
    // Outer frame: white top and left, a dark edge on the bottom and right.
    bevelRect(c, x, y, 16, 16, 1, mix(colour, White, 0.85), shade(colour, 0.3));
    bevelRect(c, x + 1, y + 1, 14, 14, 1, mix(colour, White, 0.5), shade(colour, 0.55));
    // An inset panel in the middle, engraved: dark above and left, light below and right.
    bevelRect(c, x + 4, y + 4, 8, 8, 1, shade(colour, 0.72), mix(colour, White, 0.35));
    // A small glint in the top-left corner of the face.
    putPixel(c, x + 2, y + 2, White);
    putPixel(c, x + 3, y + 2, mix(colour, White, 0.7));
    putPixel(c, x + 2, y + 3, mix(colour, White, 0.7));
}

void drawStoneTile(Canvas& c, int x, int y, uint32_t seed)
{
    Random random{seed};
    // Dark mortar behind a rounded stone.
    fillRect(c, x, y, 16, 16, grey(70));
    auto insideStone = [](double u, double v) {
        double dx = std::max(std::abs(u - 8.0) - 4.6, 0.0), dy = std::max(std::abs(v - 8.0) - 4.6, 0.0);
        return dx * dx + dy * dy <= 3.0 * 3.0;
    };
    // Per-pixel grain, drawn from the random source in a fixed order.
    double grain[16][16];
    for (auto& row : grain)
        for (double& g : row)
            g = randomUnit(random) * 22.0 - 11.0;
    paintSampled(c, x, y, 16, 16, [&](double sx, double sy, Rgb& out) {
        double u = sx - x, v = sy - y;
        if (!insideStone(u, v))
            return false;
        double light = 160.0 - 3.0 * (u + v - 16.0);
        // Darker rim where the stone rounds away from the light.
        if (!insideStone(u + 1.2, v + 1.2))
            light -= 48.0;
        else if (!insideStone(u - 1.0, v - 1.0))
            light += 30.0;
        light += grain[int(v)][int(u)];
        out = Rgb{uint8_t(std::clamp(light, 0.0, 255.0)), uint8_t(std::clamp(light, 0.0, 255.0)),
                  uint8_t(std::clamp(light + 6.0, 0.0, 255.0))};
        return true;
    });
    // Small dark pits, then short white scribbles spread over the face.
    for (int pit = 0; pit < 7; ++pit) {
        int px = x + 3 + int(randomUnit(random) * 10), py = y + 3 + int(randomUnit(random) * 10);
        blendPixel(c, px, py, grey(90), 0.55);
    }
    const double starts[5][2] = {{4.0, 4.5}, {9.5, 3.5}, {3.5, 9.5}, {8.5, 8.5}, {11.0, 11.0}};
    for (auto [sx, sy] : starts) {
        double px = x + sx + randomUnit(random) * 1.5, py = y + sy + randomUnit(random) * 1.5;
        double angle = randomUnit(random) * 2.0 * Pi;
        for (int segment = 0; segment < 2; ++segment) {
            double length = 1.6 + randomUnit(random) * 1.4;
            double nx = std::clamp(px + std::cos(angle) * length, x + 2.5, x + 13.0);
            double ny = std::clamp(py + std::sin(angle) * length, y + 2.5, y + 13.0);
            strokeLine(c, px, py, nx, ny, 0.8, White, 0.8);
            px = nx;
            py = ny;
            angle += (randomUnit(random) - 0.5) * 3.0;
        }
    }
}

void drawSwirlTile(Canvas& c, int x, int y, const std::vector<Rgb>& colours, double twist)
{
    // White bevelled frame.
    fillRect(c, x, y, 16, 16, grey(235));
    bevelRect(c, x, y, 16, 16, 1, White, grey(120));
    bevelRect(c, x + 1, y + 1, 14, 14, 1, grey(250), grey(185));
    frameRect(c, x + 2, y + 2, 12, 12, grey(70));
    // The swirl: arms of colour winding out from the centre.
    const double cx = x + 8.0, cy = y + 8.0;
    const int n = static_cast<int>(colours.size());
    paintSampled(c, x + 3, y + 3, 10, 10, [&](double sx, double sy, Rgb& out) {
        double dx = sx - cx, dy = sy - cy;
        double radius = std::sqrt(dx * dx + dy * dy);
        double turn = (std::atan2(dy, dx) + radius * twist) / (2.0 * Pi);
        double position = (turn - std::floor(turn)) * n;
        Rgb colour = colours[static_cast<int>(position) % n];
        // Lighter towards the centre and the upper left, as if domed.
        out = shade(colour, 1.25 - radius * 0.06 - (dx + dy) * 0.02);
        return true;
    });
}

void drawFixedBlockTile(Canvas& c, int x, int y)
{
    drawSwirlTile(c, x, y, {BlockColours[0], BlockColours[1], BlockColours[2], BlockColours[3]}, 0.55);
    // Four bolts in the frame's corners: this block is fastened down.
    const int corners[4][2] = {{1, 1}, {13, 1}, {1, 13}, {13, 13}};
    for (auto [bx, by] : corners) {
        fillRect(c, x + bx, y + by, 2, 2, grey(95));
        putPixel(c, x + bx, y + by, grey(200));
        putPixel(c, x + bx + 1, y + by + 1, grey(45));
    }
}

void drawBall(Canvas& c, double cx, double cy, double radius, Rgb colour, bool mixed)
{
    // Light from the upper left and in front; a Blinn highlight makes the gloss.
    const double lx = -0.48, ly = -0.58, lz = 0.66;
    const double hl = std::sqrt(lx * lx + ly * ly + (lz + 1) * (lz + 1));
    const double hx = lx / hl, hy = ly / hl, hz = (lz + 1) / hl;
    int left = static_cast<int>(std::floor(cx - radius)), top = static_cast<int>(std::floor(cy - radius));
    int size = static_cast<int>(std::ceil(2 * radius)) + 2;
    paintSampled(c, left, top, size, size, [&](double sx, double sy, Rgb& out) {
        double nx = (sx - cx) / radius, ny = (sy - cy) / radius;
        double d2 = nx * nx + ny * ny;
        if (d2 > 1.0)
            return false;
        double nz = std::sqrt(1.0 - d2);
        Rgb base = colour;
        if (mixed) {
            // Red top-left, yellow top-right, green bottom-left, blue bottom-right.
            bool right = sx >= cx, bottom = sy >= cy;
            base = !bottom ? (right ? BlockColours[3] : BlockColours[0]) : (right ? BlockColours[1] : BlockColours[2]);
        }
        double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
        double gloss = std::pow(std::max(0.0, nx * hx + ny * hy + nz * hz), 40.0);
        // Light bouncing back from below brightens the lower rim a little.
        double bounce = std::max(0.0, ny) * std::max(0.0, 1.0 - nz) * 0.35;
        Rgb lit = shade(base, 0.22 + 0.95 * diffuse + bounce);
        out = mix(lit, White, std::min(1.0, gloss * 1.1));
        return true;
    });
}

void drawBallTile(Canvas& c, int x, int y, Rgb colour, bool mixed)
{
    fillRect(c, x, y, 16, 16, Black);
    // A faint ring in the ball's colour marks the cell as a target to fill.
    if (!mixed) {
        fillEllipse(c, x + 8.0, y + 8.0, 7.6, 7.6, shade(colour, 0.45));
        fillEllipse(c, x + 8.0, y + 8.0, 6.8, 6.8, Black);
    }
    drawBall(c, x + 8.0, y + 8.0, mixed ? 6.9 : 5.6, colour, mixed);
}

// Arrows drawn pixel by pixel stay crisp: each drawing points right and is square.
static const char* const TileArrow[14] = {
    ".......#......", ".......##.....", ".......###....", ".......####...", ".###########..",
    ".############.", ".#############", ".#############", ".############.", ".###########..",
    ".......####...", ".......###....", ".......##.....", ".......#......",
};
static const char* const SmallArrow[9] = {
    "....#....", "....##...", "#######..", "########.", "#########",
    "########.", "#######..", "....##...", "....#....",
};

// Draws a square arrow drawing turned to point the given way: white inside, a grey outline
// lighter along the top and left as if lit from there.
static void drawPixelArrow(Canvas& c, int x, int y, const char* const* drawing, int size, Pointing way)
{
    auto inked = [&](int u, int v) {
        if (u < 0 || v < 0 || u >= size || v >= size)
            return false;
        int du = u, dv = v;
        switch (way) {
        case Pointing::Right:
            break;
        case Pointing::Left:
            du = size - 1 - u;
            break;
        case Pointing::Down:
            du = v;
            dv = u;
            break;
        case Pointing::Up:
            du = size - 1 - v;
            dv = u;
            break;
        }
        return drawing[dv][du] == '#';
    };
    for (int v = 0; v < size; ++v)
        for (int u = 0; u < size; ++u) {
            if (!inked(u, v))
                continue;
            bool outline = !inked(u - 1, v) || !inked(u + 1, v) || !inked(u, v - 1) || !inked(u, v + 1);
            bool lit = !inked(u - 1, v) || !inked(u, v - 1);
            putPixel(c, x + u, y + v, !outline ? White : lit ? grey(185) : grey(120));
        }
}

void drawArrowTile(Canvas& c, int x, int y, Pointing way)
{
    fillRect(c, x, y, 16, 16, Black);
    drawPixelArrow(c, x + 1, y + 1, TileArrow, 14, way);
}

void drawSmallArrow(Canvas& c, int x, int y, Pointing way)
{
    drawPixelArrow(c, x, y, SmallArrow, 9, way);
}

void drawMark(Canvas& c, int x, int y, int w, int h, Pointing way, Rgb fill, Rgb edge)
{
    paintSampled(c, x, y, w, h, [&](double sx, double sy, Rgb& out) {
        double u = (sx - x) / w, v = (sy - y) / h;
        if (way == Pointing::Left)
            u = 1.0 - u;
        // A triangle pointing right: half-height shrinking to the tip.
        double room = 0.5 * (1.0 - u);
        double dv = std::abs(v - 0.5);
        if (dv > room)
            return false;
        out = (room - dv) * h < 1.0 || u * w < 1.0 ? edge : fill;
        return true;
    });
}

void drawTextField(Canvas& c, int x, int y, int w, int h, Rgb face)
{
    // The sunken rim lies outside the field, so the field itself is one plain colour.
    bevelRect(c, x - 1, y - 1, w + 2, h + 2, 1, grey(90), grey(250));
    fillRect(c, x, y, w, h, face);
}

void drawLightPanel(Canvas& c, int x, int y, int w, int h, uint32_t seed)
{
    Random random{seed};
    const Rgb face{238, 232, 212};
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            // A faint woven texture: fine diagonal ridges and a little grain.
            double ridge = ((px + py) % 4 == 0) ? -5.0 : 0.0;
            double grain = randomUnit(random) * 6.0 - 3.0;
            putPixel(c, px, py, shade(face, 1.0 + (ridge + grain) / 255.0));
        }
    frameRect(c, x, y, w, h, grey(40));
    bevelRect(c, x + 1, y + 1, w - 2, h - 2, 2, Rgb{255, 253, 245}, Rgb{150, 140, 118});
}

Canvas makeTiles()
{
    // Each cell code's picture lies at x = 16 x code.
    Canvas tiles = makeCanvas(TileStripWidth, TileSize, Rgb{255, 230, 0});  // code 0 is never drawn: plain yellow
    drawStoneTile(tiles, TileSize * Stone, 0, 0x5eed1234u);
    for (int k = 0; k < 4; ++k)
        drawBlockTile(tiles, TileSize * (RedBlock + k), 0, BlockColours[k]);
    drawFixedBlockTile(tiles, TileSize * FixedBlock, 0);
    for (int k = 0; k < 4; ++k)
        drawBallTile(tiles, TileSize * (RedTarget + k), 0, BlockColours[k]);
    drawBallTile(tiles, TileSize * MixedBall, 0, White, true);
    const Pointing arrows[4] = {Pointing::Right, Pointing::Down, Pointing::Left, Pointing::Up};
    for (int k = 0; k < 4; ++k)
        drawArrowTile(tiles, TileSize * (ArrowRight + k), 0, arrows[k]);
    return tiles;
}

Canvas makePointer()
{
    Canvas pointer = makeCanvas(TileSize, TileSize, Black);
    drawSwirlTile(pointer, 0, 0, {BlockColours[0], BlockColours[1], BlockColours[3]}, 0.7);
    return pointer;
}

Canvas makeCursor()
{
    Canvas cursor = makeCanvas(TileSize, TileSize, CursorKey);
    // Corner brackets 6 pixels long and 3 thick: a coloured outline around a white inner line.
    const Rgb colours[4] = {BlockColours[0], BlockColours[1], BlockColours[2], BlockColours[3]};
    for (int corner = 0; corner < 4; ++corner) {
        bool right = corner == 1 || corner == 3, bottom = corner >= 2;
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 3; ++b) {
                // (a, b): a along the arm, b across it, both counted from the corner.
                bool inner = b == 1 && a >= 1 && a <= 4;
                Rgb colour = inner ? White : shade(colours[corner], 0.85);
                for (int arm = 0; arm < 2; ++arm) {
                    int u = arm == 0 ? a : b, v = arm == 0 ? b : a;
                    int px = right ? 15 - u : u, py = bottom ? 15 - v : v;
                    // The white line turns the corner; the outline never paints over it.
                    if (pixelOf(cursor, px, py) == White)
                        continue;
                    putPixel(cursor, px, py, colour);
                }
            }
    }
    return cursor;
}
