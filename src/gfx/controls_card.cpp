// The controls card and the title's hint, drawn in code with the game's font.
#include "gfx/controls_card.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "gfx/images.h"
#include "gfx/layout.h"

namespace {

// The card's colours: a light face like the message panels', a dark frame with a gold line
// inside it, faint stripes behind every other row, keys in dark red, the rest near black.
constexpr SDL_Color FrameColour{28, 32, 64, 0};
constexpr SDL_Color GoldLine{196, 160, 72, 0};
constexpr SDL_Color FaceColour{242, 236, 216, 0};
constexpr SDL_Color StripeColour{228, 220, 194, 0};
constexpr SDL_Color KeyColour{150, 24, 24, 0};
constexpr SDL_Color TextColour{16, 16, 24, 0};
constexpr SDL_Color ClosingColour{60, 64, 110, 0};
// The title's hint, in the cream of the title's own lettering against its night sky.
constexpr SDL_Color HintColour{250, 238, 196, 0};

// The smallest size tried before the card settles for it, overflow and all.
constexpr int SmallestCardPointSize = 7;  // the browser carries glyphs down to this size (cmake/Web.cmake)
constexpr int ColumnGap = 10;
constexpr int SectionGap = 5;  // between the heading, the rows and the closing line
constexpr int HeadingExtra = 4;  // the heading is written larger than the rows, at most this much taller

void fill(SDL_Surface* display, SDL_Rect rect, SDL_Color colour)
{
    SDL_FillRect(display, &rect, SDL_MapRGB(display->format, colour.r, colour.g, colour.b));
}

SDL_Rect inset(SDL_Rect rect, int by)
{
    return SDL_Rect{static_cast<Sint16>(rect.x + by), static_cast<Sint16>(rect.y + by),
                    static_cast<Uint16>(rect.w - 2 * by), static_cast<Uint16>(rect.h - 2 * by)};
}

int textWidth(TTF_Font* font, const std::string& text) { return renderedTextWidth(font, text.c_str()); }

// How the card's text is set at one size of the font.
struct CardSetting {
    TTF_Font* font = nullptr;
    bool owned = false;  // opened here, to be closed after drawing
    int keysWidth = 0;
    int lineSkip = 0;
};

bool settingFits(const CardSetting& setting, const std::vector<CardRow>& rows, const std::string& heading,
                 const std::string& closing, int doesWidth)
{
    const SDL_Rect room = inset(ControlsCardPanel, ControlsCardMargin);
    const int height = setting.lineSkip * (static_cast<int>(rows.size()) + 2) + 2 * SectionGap + HeadingExtra;
    const int width = std::max({setting.keysWidth + ColumnGap + doesWidth, textWidth(setting.font, heading),
                                textWidth(setting.font, closing)});
    return width <= room.w && height <= room.h;
}

// The largest size of the game's font at which the card fits; the screens' font when no
// other size opens (the font file is read from the working directory, as at start-up).
CardSetting chooseSetting(const ImageSet& images, const std::vector<CardRow>& rows, const std::string& heading,
                          const std::string& closing)
{
    for (int size = FontPointSize; size >= SmallestCardPointSize; --size) {
        TTF_Font* font = openGameFont(size);
        if (!font)
            break;
        CardSetting setting{font, true, 0, fontLineSkip(font)};
        int doesWidth = 0;
        for (const CardRow& row : rows) {
            setting.keysWidth = std::max(setting.keysWidth, textWidth(font, row.keys));
            doesWidth = std::max(doesWidth, textWidth(font, row.does));
        }
        if (settingFits(setting, rows, heading, closing, doesWidth) || size == SmallestCardPointSize)
            return setting;
        closeGameFont(font);
    }
    CardSetting fallback{images.hudFont, false, 0, images.hudFont ? fontLineSkip(images.hudFont) : 0};
    for (const CardRow& row : rows)
        fallback.keysWidth = std::max(fallback.keysWidth, textWidth(images.hudFont, row.keys));
    return fallback;
}

void drawCentred(SDL_Surface* display, int y, const std::string& text, SDL_Color colour, TTF_Font* font)
{
    const int x = ControlsCardPanel.x + (ControlsCardPanel.w - textWidth(font, text)) / 2;
    drawText(display, x, y, text.c_str(), colour, font);
}

}  // namespace

void drawControlsCard(SDL_Surface* display, const ImageSet& images, const std::string& heading,
                      const std::vector<CardRow>& rows, const std::string& closing)
{
    fill(display, ControlsCardPanel, FrameColour);
    fill(display, inset(ControlsCardPanel, 2), GoldLine);
    fill(display, inset(ControlsCardPanel, 3), FaceColour);

    const CardSetting setting = chooseSetting(images, rows, heading, closing);
    if (!setting.font)
        return;
    const SDL_Rect room = inset(ControlsCardPanel, ControlsCardMargin);
    // The heading in the screens' own size, a gold rule under it, and the rows spread over
    // the room left, a few pixels apart at most.
    TTF_Font* headingFont = images.hudFont ? images.hudFont : setting.font;
    const int headingSkip = fontLineSkip(headingFont);
    drawCentred(display, room.y, heading, FrameColour, headingFont);
    const int rowsTop = room.y + headingSkip + SectionGap;
    fill(display,
         SDL_Rect{static_cast<Sint16>(room.x), static_cast<Sint16>(rowsTop - SectionGap / 2 - 1),
                  static_cast<Uint16>(room.w), 1},
         GoldLine);
    const int rowCount = static_cast<int>(rows.size());
    const int slack = room.h - (headingSkip + 2 * SectionGap + (rowCount + 1) * setting.lineSkip);
    const int pitch = setting.lineSkip + (rowCount > 0 ? std::clamp(slack / (rowCount + 1), 0, 4) : 0);
    const int doesX = room.x + setting.keysWidth + ColumnGap;
    int y = rowsTop;
    for (int i = 0; i < rowCount; ++i) {
        if (i % 2 == 1)
            fill(display,
                 SDL_Rect{static_cast<Sint16>(room.x - 4), static_cast<Sint16>(y), static_cast<Uint16>(room.w + 8),
                          static_cast<Uint16>(pitch)},
                 StripeColour);
        const int textY = y + (pitch - setting.lineSkip) / 2;
        drawText(display, room.x, textY, rows[static_cast<size_t>(i)].keys.c_str(), KeyColour, setting.font);
        drawText(display, doesX, textY, rows[static_cast<size_t>(i)].does.c_str(), TextColour, setting.font);
        y += pitch;
    }
    drawCentred(display, room.y + room.h - setting.lineSkip, closing, ClosingColour, setting.font);
    if (setting.owned)
        closeGameFont(setting.font);
}

void drawTitleHint(SDL_Surface* display, const ImageSet& images, const std::string& text)
{
    if (!images.hudFont)
        return;
    const int x = (ScreenWidth - textWidth(images.hudFont, text)) / 2;
    drawText(display, x, TitleHintY, text.c_str(), HintColour, images.hudFont);
}
