// The one global record of the game, alive for the whole run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/history.h"
#include "data/pack_list.h"
#include "data/records.h"
#include "gfx/image_set.h"
#include "input/controls.h"
#include "input/repeat.h"

struct GameState {
    // The level on the board.
    Board board;
    Cursor cursor;
    uint16_t turnCount = 0;
    LevelHistory history;  // the steps taken since the level started, for undo

    // The packs and the open one.
    PackList packList;
    int32_t packIndex = 0;
    FILE* packFile = nullptr;
    std::string packPath;
    std::string recordsPath;
    int32_t levelCount = 0;
    int32_t levelIndex = 0;
    std::string levelTitle;
    RecordTable recordTable;  // always levelCount entries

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

// The level on the board as a value, and back.
LevelPosition positionInPlay();
void putPositionInPlay(const LevelPosition& position);

// Puts the game back to its program-start state, closing an open pack file.
// Used by the tests, which run many scenarios in one process.
void resetGameState();
