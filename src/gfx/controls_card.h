// The card of a layout's controls, drawn over the screen, and the title's line that says how
// to open it. Both are drawn with the game's font; the card is a panel of its own, drawn in code.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "gfx/image_set.h"

// One line of the card: the keys or buttons, and what they do.
struct CardRow {
    std::string keys;
    std::string does;
};

// The card's panel on the screen, and the room its text keeps from the border.
constexpr SDL_Rect ControlsCardPanel{8, 6, 304, 228};
constexpr int ControlsCardMargin = 10;

// The title's hint lies in the dark gap between the title's emblem and its menu panel, centred.
constexpr int TitleHintY = 131;

// Paints the card over what the display shows, without showing it: a bordered panel, the
// heading, one row per control and the closing line. The text is written at the largest size
// of the game's font, from the size the screens use down, at which every row fits the panel;
// where no other size opens, the screens' own font serves.
void drawControlsCard(SDL_Surface* display, const ImageSet& images, const std::string& heading,
                      const std::vector<CardRow>& rows, const std::string& closing);

// Paints the title's hint ("F1: controls") centred in the gap above the menu panel, without showing it.
void drawTitleHint(SDL_Surface* display, const ImageSet& images, const std::string& text);
