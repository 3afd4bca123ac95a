// The marks sheet: blocks at home, the par read-out of the side panel with and without the
// "optimal" mark, and the par tab that hangs under a level's title plate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "artwork.h"
#include "core/board.h"
#include "gfx/layout.h"
#include "lettering.h"
#include "palette_bmp.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// A five-pointed star, point up, with a darker rim: filled by its coverage on a 4 x 4 grid.
void drawStar(Canvas& c, double cx, double cy, double radius, Rgb colour)
{
    double corners[10][2];
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? radius * 0.45 : radius, angle = -Pi / 2 + i * Pi / 5;
        corners[i][0] = cx + r * std::cos(angle);
        corners[i][1] = cy + r * std::sin(angle);
    }
    auto inside = [&](double x, double y) {
        bool in = false;
        for (int i = 0, j = 9; i < 10; j = i++) {
            const double xi = corners[i][0], yi = corners[i][1], xj = corners[j][0], yj = corners[j][1];
            if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi))
                in = !in;
        }
        return in;
    };
    for (int py = int(cy - radius) - 1; py <= int(cy + radius) + 1; ++py)
        for (int px = int(cx - radius) - 1; px <= int(cx + radius) + 1; ++px) {
            int hits = 0, rim = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const double x = px + (sx + 0.5) / 4, y = py + (sy + 0.5) / 4;
                    if (!inside(x, y))
                        continue;
                    ++hits;
                    // Near the edge: no point a pixel further out from the middle is inside.
                    const double dx = x - cx, dy = y - cy, d = std::max(std::hypot(dx, dy), 1e-9);
                    rim += !inside(x + dx / d, y + dy / d);
                }
            if (hits == 0)
                continue;
            const Rgb lit = mix(colour, White, std::max(0.0, 0.45 - 0.08 * (py - cy + radius)));
            blendPixel(c, px, py, mix(lit, shade(colour, 0.55), double(rim) / hits), hits / 16.0);
        }
}

// A block standing on its own ball: the block as everywhere, with a white tick on its face,
// drawn over a dark outline so that it reads on yellow as well as on blue.
void drawHomeBlockTile(Canvas& c, int x, int y, Rgb colour)
{
    drawBlockTile(c, x, y, colour);
    const double tick[3][2] = {{4.3, 8.2}, {7.0, 11.0}, {12.0, 4.6}};
    const Rgb outline = shade(colour, 0.25);
    for (int leg = 0; leg < 2; ++leg)
        strokeLine(c, x + tick[leg][0], y + tick[leg][1], x + tick[leg + 1][0], y + tick[leg + 1][1], 3.6, outline);
    for (int leg = 0; leg < 2; ++leg)
        strokeLine(c, x + tick[leg][0], y + tick[leg][1], x + tick[leg + 1][0], y + tick[leg + 1][1], 1.7, White);
}

// The ground under the par read-out: the side panel's last compartment without the logo's
// blocks, taken from the panel as the game shows it (its colours after the reduction to a
// palette), so that the strip meets the panel around it without a seam.
void drawParStripGround(Canvas& c, int x, int y)
{
    // Every colour of the ground appears in the panel itself (under the blocks lies the same
    // gradient as either side of them), so each one is looked up as the panel shows it.
    const Canvas panel = makeSidePanel();
    const IndexedImage shown = reduceToPalette(panel);
    auto key = [](Rgb colour) { return uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | colour.b; };
    std::map<uint32_t, Rgb> asShown;
    for (size_t i = 0; i < panel.pixels.size(); ++i)
        asShown[key(panel.pixels[i])] = shown.palette[shown.indices[i]];
    const Canvas ground = makeSidePanelWithoutLogoBlocks();
    const int panelX = ParStripScreenX - SidePanelX, panelY = ParStripScreenY;
    for (int row = 0; row < ParStrip.h; ++row)
        for (int column = 0; column < ParStrip.w; ++column) {
            const Rgb colour = pixelOf(ground, panelX + column, panelY + row);
            const auto found = asShown.find(key(colour));
            putPixel(c, x + column, y + row, found != asShown.end() ? found->second : colour);
        }
}

void drawParStrip(Canvas& c, const Region& strip, bool optimal)
{
    drawParStripGround(c, strip.x, strip.y);
    // The panel's left edge lies two pixels left of the strip.
    const int panelLeft = strip.x - (ParStripScreenX - SidePanelX);
    drawReadoutLine(c, panelLeft, strip.y + ParReadoutY - ParStripScreenY, "par");
    if (!optimal)
        return;
    // Under the par: a gold star and "optimal", the record having reached it.
    const int lineY = strip.y + ParReadoutY - ParStripScreenY + 13;
    TTF_Font* font = face(Bold, 9);
    const int width = 11 + textWidth(font, "optimal");
    const int left = strip.x + (strip.w - width) / 2;
    drawStar(c, left + 4.5, lineY + 6.0, 5.2, Gold);
    drawOutlinedLettering(c, left + 12, lineY, "optimal", font, Rgb{255, 214, 90}, PanelShadow);
}

// The par tab: a small plate like the title plate, "par" on it and room for the number.
void drawPlateParTab(Canvas& c, const Region& tab)
{
    drawLightPanel(c, tab.x, tab.y, tab.w, tab.h, 0xc0ffee05u);
    drawOutlinedLettering(c, tab.x + 5, tab.y + 6, "par", face(Bold, 10), Ink, White);
}

}  // namespace

Canvas makeMarks()
{
    Canvas c = makeCanvas(MarksWidth, MarksHeight, Rgb{0, 255, 0});  // unused corners: plain bright green
    for (int k = 0; k < 4; ++k)
        drawHomeBlockTile(c, HomeBlockTiles.x + TileSize * k, HomeBlockTiles.y, BlockColours[k]);
    drawParStrip(c, ParStrip, false);
    drawParStrip(c, OptimalParStrip, true);
    // The ground of the strips meets the side panel: its colours must come out as the panel's.
    for (int y = 0; y < ParStrip.h; ++y)
        for (int x = 0; x < ParStrip.w; ++x)
            c.exactColours.push_back(pixelOf(c, ParStrip.x + x, ParStrip.y + y));
    drawPlateParTab(c, PlateParTab);
    return c;
}
