// The one global record of the game, alive for the whole run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/level_in_play.h"
#include "data/pack_list.h"
#include "data/records.h"
#include "gfx/image_set.h"
#include "input/controls.h"
#include "input/repeat.h"

struct GameState {
    // The level on the board: the session replaces it whole when a level starts or a pack
    // without levels opens, and writes its position only through setPositionInPlay.
    LevelInPlay level;

    // The packs and the open one.
    PackList packList;
    int32_t packIndex = 0;
    FILE* packFile = nullptr;
    std::string packPath;
    std::string recordsPath;
    int32_t levelCount = 0;
    int32_t levelIndex = 0;
    RecordTable recordTable;  // always levelCount entries
    std::vector<uint16_t> parTable;  // always levelCount entries, 0 where the par is unknown

    // Screen and artwork.
    SDL_Surface* display = nullptr;
    ImageSet images;

    // Input.
    ControlState controls{};
    uint32_t lastInputTick = 0;
    RepeatState playRepeat;  // the play loop's view of the controls at its last pass
    const ButtonLayout* buttonLayout = &Gp2xLayout;  // chosen once, from the command line
};

extern GameState game;

// The record of a level of the open pack, 0 (none) for any index outside the table.
uint16_t recordOf(int32_t level);
void setRecord(int32_t level, uint16_t turns);
// The proven par of a level of the open pack, 0 when unknown or for any index outside the table.
uint16_t parOf(int32_t level);

// Puts the game back to its program-start state, closing an open pack file.
// Used by the tests, which run many scenarios in one process.
void resetGameState();
