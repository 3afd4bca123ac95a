// The larger images: board background, side panel, message sheet, in-game menu and title screen.
#include <algorithm>
#include <cmath>
#include <string>

#include "artwork.h"
#include "core/board.h"
#include "gfx/layout.h"
#include "lettering.h"

namespace {

// Dim pebbles scattered over a dark field.
void scatterPebbles(Canvas& c, int x, int y, int w, int h, int count, double brightness, uint32_t seed)
{
    Random random{seed};
    const Rgb tints[6] = {BlockColours[0], BlockColours[1], BlockColours[2], BlockColours[3], grey(200), grey(150)};
    for (int i = 0; i < count; ++i) {
        double px = x + randomUnit(random) * w, py = y + randomUnit(random) * h;
        double rx = 0.8 + randomUnit(random) * 1.8, ry = rx * (0.6 + randomUnit(random) * 0.5);
        Rgb tint = tints[nextRandom(random) % 6];
        double level = brightness * (0.5 + randomUnit(random) * 0.5);
        fillEllipse(c, px, py, rx, ry, shade(tint, level));
        // A fleck of light on the pebble's upper left.
        if (rx > 1.4)
            blendPixel(c, int(px - rx * 0.4), int(py - ry * 0.5), shade(tint, level * 2.0), 0.6);
    }
}

}  // namespace

void drawSparkle(Canvas& c, double cx, double cy, double size, Rgb colour)
{
    strokeLine(c, cx - size, cy, cx + size, cy, 1.2, shade(colour, 0.8));
    strokeLine(c, cx, cy - size, cx, cy + size, 1.2, shade(colour, 0.8));
    strokeLine(c, cx - size * 0.45, cy - size * 0.45, cx + size * 0.45, cy + size * 0.45, 1.0, colour, 0.8);
    strokeLine(c, cx - size * 0.45, cy + size * 0.45, cx + size * 0.45, cy - size * 0.45, 1.0, colour, 0.8);
    fillEllipse(c, cx, cy, 1.2, 1.2, mix(colour, White, 0.7));
}

void drawReadoutLine(Canvas& c, int left, int boxTop, const std::string& label)
{
    drawOutlinedLettering(c, left + 5, boxTop, label, face(Bold, 10), PaleInk, PanelShadow);
    drawTextField(c, left + LevelReadoutX - SidePanelX - 1, boxTop, 26, 13, FieldFace);
}

void drawCentred(Canvas& c, int centreX, int y, const std::string& text, const std::string& font, int size,
                 Rgb colour, Rgb outline)
{
    TTF_Font* f = face(font, size);
    drawOutlinedLettering(c, centreX - textWidth(f, text) / 2, y, text, f, colour, outline);
}

namespace {

// A menu line: marker stone, then the label with its middle on the marker's middle.
void drawMenuLine(Canvas& c, const Canvas& tiles, int markerX, int markerY, int labelX, const std::string& label)
{
    copyRect(tiles, TileSize * Stone, 0, TileSize, TileSize, c, markerX, markerY);
    TTF_Font* f = face(Bold, 12);
    drawOutlinedLettering(c, labelX, markerY - 1, label, f, Ink, White);
}

// The pack-name line of a menu: a mark either side of the light field.
void drawPackField(Canvas& c, int leftMarkX, int rightMarkX, int markY, int fieldX, int fieldY)
{
    drawMark(c, leftMarkX, markY, 10, 11, Pointing::Left, BlockColours[0], shade(BlockColours[0], 0.45));
    drawMark(c, rightMarkX, markY, 10, 11, Pointing::Right, BlockColours[0], shade(BlockColours[0], 0.45));
    // The game writes the name from the field's left edge: three more pixels of the same
    // plain face to the left give the name a margin there.
    drawTextField(c, fieldX - 3, fieldY, 78, 16, FieldFace);
}

}  // namespace

Canvas makeBoardBackground()
{
    const int w = BoardBackgroundWidth, h = ScreenHeight;
    Canvas c = makeCanvas(w, h, Rgb{6, 6, 10});
    scatterPebbles(c, 0, 0, w, h, 750, 0.19, 0xb0a4d001u);
    // Faint dots at the cell corners help the eye count cells along a row.
    for (int row = 1; row < BoardSize; ++row)
        for (int col = 1; col < BoardSize; ++col)
            putPixel(c, TileSize * col, TileSize * row, Rgb{34, 34, 46});
    bevelRect(c, 0, 0, w, h, 1, grey(200), grey(110));
    bevelRect(c, 1, 1, w - 2, h - 2, 1, grey(90), grey(40));
    return c;
}

// The side panel; without the logo's row of blocks it is the ground of the par read-out.
static Canvas drawSidePanel(bool logoBlocks)
{
    const Rgb slate = Slate;
    const int w = SidePanelWidth;
    Canvas c = makeCanvas(w, SidePanelHeight, slate);
    Canvas tiles = makeTiles();
    // Four compartments in one bevelled frame, parted by black bands.
    const int compartments[4][2] = {{0, 60}, {63, 89}, {92, 157}, {160, SidePanelHeight}};
    for (auto [top, end] : compartments) {
        gradientRect(c, 0, top, w, end - top, shade(slate, 1.12), shade(slate, 0.85));
        bevelRect(c, 0, top, w, end - top, 2, shade(slate, 1.6), shade(slate, 0.45));
    }
    fillRect(c, 0, 60, w, 3, Black);
    fillRect(c, 0, 89, w, 3, Black);
    fillRect(c, 0, 157, w, 3, Black);

    // Colour legend: each block above a down arrow above the ball of its colour.
    for (int k = 0; k < 4; ++k) {
        int x = 3 + 18 * k;
        copyRect(tiles, TileSize * (RedBlock + k), 0, TileSize, TileSize, c, x, 9);
        drawSmallArrow(c, x + 4, 28, Pointing::Down);
        drawBall(c, x + 8.0, 47.0, 6.6, BlockColours[k]);
    }
    // The stone stops a block dead.
    copyRect(tiles, TileSize * Stone, 0, TileSize, TileSize, c, 4, 68);
    drawSmallArrow(c, 24, 72, Pointing::Right);
    drawOutlinedLettering(c, 38, 67, "stuck", face(Bold, 12), PaleInk, PanelShadow);

    // Read-outs: the labels, and light boxes the game writes into from one pixel inside.
    const char* labels[3] = {"level", "turns", "record"};
    const int boxTops[3] = {LevelReadoutY, TurnsReadoutY, RecordReadoutY};
    for (int i = 0; i < 3; ++i) {
        drawReadoutLine(c, 0, boxTops[i], labels[i]);
    }

    // Logo and credits.
    for (int k = 0; logoBlocks && k < 4; ++k)
        copyRect(tiles, TileSize * (RedBlock + k), 0, TileSize, TileSize, c, 7 + TileSize * k, 170);
    TTF_Font* logo = face(BoldItalic, 13);
    LetterMask name = renderMask(logo, "Glissade", true);
    int nameX = 39 - name.w / 2;
    paintMask(c, grownMask(name, 1), nameX - 1, 192 - 1, Rgb{16, 18, 36});
    paintMask(c, name, nameX, 192, [&](int, int y) { return mix(Rgb{255, 246, 190}, Rgb{255, 176, 40}, (y - 195) / 11.0); });
    drawCentred(c, 39, 212, "sliding", Regular, 9, PaleInk, slate);
    drawCentred(c, 39, 223, "block puzzle", Regular, 9, PaleInk, slate);
    return c;
}

Canvas makeSidePanel() { return drawSidePanel(true); }

Canvas makeSidePanelWithoutLogoBlocks() { return drawSidePanel(false); }

Canvas makeMessages()
{
    Canvas c = makeCanvas(MessagesWidth, MessagesHeight, Rgb{0, 255, 0});  // the unused corner: plain bright green
    const Rgb accent{176, 24, 24};
    // Completed panel: "Completed in", the box for the count, "turns!".
    const Region done = CompletedPanel, record = RecordPanel, noSkip = NoSkipPanel, plate = TitlePlate;
    drawLightPanel(c, done.x, done.y, done.w, done.h, 0xc0ffee01u);
    drawCentred(c, done.x + 39, 5, "Completed", Bold, 12, Ink, White);
    drawOutlinedLettering(c, done.x + 12, 24, "in", face(Bold, 12), Ink, White);
    // The game writes the count from x 35 of the panel, and a 9 is inked from its first column.
    drawTextField(c, done.x + CompletedCountX - PanelScreenX - 1, done.y + CompletedCountY - PanelScreenY, 33, 14,
                  FieldFace);
    drawCentred(c, done.x + 39, 40, "turns!", Bold, 12, Ink, White);
    // Record panel.
    drawLightPanel(c, record.x, record.y, record.w, record.h, 0xc0ffee02u);
    drawCentred(c, record.x + 39, 11, "New", Bold, 13, Ink, White);
    drawCentred(c, record.x + 39, 29, "RECORD!", Bold, 13, accent, White);
    drawSparkle(c, record.x + 14, 17, 4.5, Gold);
    drawSparkle(c, record.x + 65, 15, 3.5, Gold);
    drawSparkle(c, record.x + 58, 8, 2.5, Gold);
    // No-skip panel.
    drawLightPanel(c, noSkip.x, noSkip.y, noSkip.w, noSkip.h, 0xc0ffee03u);
    drawCentred(c, noSkip.x + 39, 12, "Can't skip", Bold, 11, Ink, White);
    drawCentred(c, noSkip.x + 39, 29, "this level!", Bold, 11, Ink, White);
    // Title plate: empty, the game writes the level's title on it.
    drawLightPanel(c, plate.x, plate.y, plate.w, plate.h, 0xc0ffee04u);
    return c;
}

Canvas makeGameMenu()
{
    Canvas c = makeCanvas(GameMenuWidth, GameMenuHeight, Black);
    Canvas tiles = makeTiles();
    drawLightPanel(c, 0, 0, GameMenuWidth, GameMenuHeight, 0x6a3e3e01u);
    auto lineY = [](int line) { return GameMenuMarkerY + MenuLinePitch * line; };
    drawMenuLine(c, tiles, GameMenuMarkerX, lineY(0), 34, "Save Records");
    drawMenuLine(c, tiles, GameMenuMarkerX, lineY(1), 34, "Restart level");
    copyRect(tiles, TileSize * Stone, 0, TileSize, TileSize, c, GameMenuMarkerX, lineY(2));
    drawPackField(c, 35, 137, lineY(2) + 2, GameMenuPackField.x, GameMenuPackField.y);
    drawMenuLine(c, tiles, GameMenuMarkerX, lineY(3), 34, "Reboot");
    return c;
}

Canvas makeTitle()
{
    Canvas c = makeCanvas(ScreenWidth, ScreenHeight, Black);
    Canvas tiles = makeTiles();
    gradientRect(c, 0, 0, ScreenWidth, ScreenHeight, Rgb{10, 12, 34}, Rgb{34, 18, 56});
    scatterPebbles(c, 0, 0, ScreenWidth, ScreenHeight, 260, 0.30, 0x7171e001u);

    // The logo: "Glissade", each letter in a block colour, with speed lines behind it.
    TTF_Font* logoFont = face(BoldItalic, 40);
    const std::string name = "Glissade";
    LetterMask logo = renderMask(logoFont, name, true);
    const int logoX = 160 - logo.w / 2 + 8, logoY = 22;
    Random random{0x5beed001u};
    for (int line = 0; line < 7; ++line) {
        int y = logoY + 16 + line * 5 + int(randomUnit(random) * 3);
        int length = 18 + int(randomUnit(random) * 30);
        for (int x = 0; x < length; ++x)
            blendPixel(c, logoX - 4 - x, y, BlockColours[line % 4], 0.9 * (1.0 - double(x) / length));
    }
    // Letter boundaries from the widths of the name's beginnings.
    std::vector<int> ends;
    for (size_t i = 1; i <= name.size(); ++i)
        ends.push_back(logoX + textWidth(logoFont, name.substr(0, i)));
    auto letterColour = [&](int x, int y) {
        size_t letter = 0;
        while (letter + 1 < ends.size() && x >= ends[letter])
            ++letter;
        Rgb base = BlockColours[letter % 4];
        double t = double(y - logoY - 8) / 34.0;
        return t < 0.45 ? mix(mix(base, White, 0.55), base, t / 0.45) : shade(base, 1.0 - (t - 0.45) * 0.9);
    };
    paintMask(c, grownMask(logo, 3), logoX + 1, logoY + 1, Black, 0.6);  // shadow
    paintMask(c, grownMask(logo, 2), logoX - 2, logoY - 2, Rgb{8, 8, 20});
    paintMask(c, grownMask(logo, 1), logoX - 1, logoY - 1, White);
    paintMask(c, logo, logoX, logoY, letterColour);

    drawCentred(c, 160, 78, "a sliding-block puzzle", Bold, 11, PaleInk, Rgb{10, 10, 30});

    // A little scene under the logo: a red block glides over two arrows onto its ball,
    // where the stone beyond stops it.
    const int sceneY = 104;
    fillRect(c, 99, sceneY - 2, 122, 20, Rgb{4, 4, 8});
    frameRect(c, 98, sceneY - 3, 124, 22, grey(110));
    copyRect(tiles, TileSize * RedBlock, 0, TileSize, TileSize, c, 117, sceneY);
    for (int x = 0; x < 14; ++x)
        for (int y = 3; y < 13; y += 3)
            blendPixel(c, 116 - x, sceneY + y, BlockColours[0], 0.8 * (1.0 - x / 14.0));
    copyRect(tiles, TileSize * ArrowRight, 0, TileSize, TileSize, c, 149, sceneY);
    copyRect(tiles, TileSize * ArrowRight, 0, TileSize, TileSize, c, 166, sceneY);
    copyRect(tiles, TileSize * RedTarget, 0, TileSize, TileSize, c, 183, sceneY);
    copyRect(tiles, TileSize * Stone, 0, TileSize, TileSize, c, 200, sceneY);

    // The menu on a light panel: four lines, markers at an 18-pixel pitch.
    drawLightPanel(c, 1, 154, 236, 84, 0x7171e002u);
    auto lineY = [](int line) { return TitleMarkerY + MenuLinePitch * line; };
    drawMenuLine(c, tiles, TitleMarkerX, lineY(0), 28, "start");
    drawMenuLine(c, tiles, TitleMarkerX, lineY(1), 28, "last complete");
    drawMenuLine(c, tiles, TitleMarkerX, lineY(2), 28, "level pack :");
    drawPackField(c, 124, 216, TitlePackField.y, TitlePackField.x, TitlePackField.y);
    drawMenuLine(c, tiles, TitleMarkerX, lineY(3), 28, "reboot");

    // Credits, to the right of the menu.
    const char* credits[4] = {"design & art", "Glissade team", "lettering", "Bitstream Vera"};
    for (int i = 0; i < 4; ++i)
        drawCentred(c, 279, 166 + 16 * i - (i % 2) * 5, credits[i], i % 2 ? Regular : Bold, 9,
                    i % 2 ? PaleInk : Rgb{255, 214, 90}, Rgb{10, 10, 30});
    return c;
}

const Artwork AllArtwork[9] = {
    {"board_background", makeBoardBackground},
    {"title", makeTitle},
    {"pointer", makePointer},
    {"tiles", makeTiles},
    {"side_panel", makeSidePanel},
    {"cursor", makeCursor},
    {"messages", makeMessages},
    {"game_menu", makeGameMenu},
    {"marks", makeMarks},
};
