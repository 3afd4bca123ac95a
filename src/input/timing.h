// How long the game's waits last: the slide's pace, the pause before a result, and the
// panels and title plate, which the player can cut short (SkipGraceMs, input/controls.h).
#pragma once

#include <cstdint>

// One cell of a sliding block, shown with a whole redraw after it.
constexpr uint32_t SlideStepMs = 10;
// The solved position stays on screen this long before its result panel.
constexpr uint32_t SolvedPauseMs = 500;
constexpr uint32_t TitlePlateMs = 3000;
constexpr uint32_t CompletionPanelMs = 3000;
constexpr uint32_t NoSkipPanelMs = 2000;
