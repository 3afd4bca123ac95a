// The controls card: made from the same rows as --help's tables, shown over the screen.
#include "game/controls_card.h"

#include <algorithm>

#include "game/game_state.h"
#include "gfx/enlarge.h"
#include "gfx/images.h"
#include "input/clock.h"
#include "input/control_rows.h"
#include "input/repeat.h"
#include "input/rest.h"

bool hasControlsCard(const ButtonLayout& layout) { return layout.controlsCardKey != nullptr; }

std::string controlsCardHint(const ButtonLayout& layout)
{
    return hasControlsCard(layout) ? std::string(layout.controlsCardKey) + ": controls" : std::string();
}

std::vector<CardRow> controlsCardRows(const ButtonLayout& layout)
{
    std::vector<CardRow> rows;
    for (const ControlRow& row : controlRows(layout)) {
        const std::string& drivers = row.keys.empty() ? row.joystick : row.keys;
        if (!drivers.empty())
            rows.push_back(CardRow{drivers, row.description});
    }
    return rows;
}

void showControlsCard()
{
    const ButtonLayout& layout = *game.buttonLayout;
    drawControlsCard(game.display, game.images, "Controls", controlsCardRows(layout),
                     "Any key or button closes this card");
    flipDisplay(game.display);
    // The control that opened the card is held still: only a new press closes it.
    RepeatState seen(game.controls, currentTicks());
    bool closed = false;
    while (!closed) {
        pollControls(game.controls, layout);
        seen.see(game.controls, currentTicks());
        // A tap or a swipe of the pointer closes it as well.
        closed = takePointerGesture().has_value();
        for (const Control& control : Controls)
            closed = closed || seen.pressed(control.slot);
        if (!closed)
            restUntilInput();
    }
    // The closing press does nothing more: the game goes on once everything is let go.
    while (anyHeld(game.controls)) {
        restUntilInput();
        pollControls(game.controls, layout);
        seen.see(game.controls, currentTicks());
    }
}
