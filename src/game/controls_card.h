// The card of the layout's controls, which Start (F1 or H on the desktop) shows on the title
// and in play, in the layouts that have one.
#pragma once

#include <string>
#include <vector>

#include "gfx/controls_card.h"
#include "input/button_layouts.h"

// True when the layout has a card: its Start control shows it.
bool hasControlsCard(const ButtonLayout& layout);

// The title's line that says how to open the card ("F1: controls"); empty without a card.
std::string controlsCardHint(const ButtonLayout& layout);

// The card's rows: the controls that something drives in the layout, in the order --help
// lists them, each with its keys (or, for a control without a key, its joystick buttons).
std::vector<CardRow> controlsCardRows(const ButtonLayout& layout);

// Shows the card over the screen until a control is pressed, then waits until every control
// is let go, so that the press that closed the card does nothing else. The caller's screen is
// then drawn anew by the caller.
void showControlsCard();
