// The session: the pack list, the open pack and its records, and the level on the board.
// Everything here works on the global GameState through the data layer's readers and writers.
#pragma once

#include <cstdint>

// Fills the pack list from ./kubrill/packs.list; a missing file gives an empty list.
void loadPackList();

// Opens the pack at packIndex, loads its records and starts a level: the
// level the caller put in levelIndex, or with startMode 1 the first level
// without a record. A pack that does not open leaves the board and the table as they were.
void openPack(int32_t startMode);

// openPack without starting the level: opens the pack, loads its records and sets
// levelIndex for the start mode. True when the open pack has a level to start.
bool preparePack(int32_t startMode);

// True while a pack file is open and levelIndex names one of its levels.
bool levelInPlay();

// Puts level n of the open pack on the board with the turn count at 0 and shows
// its title plate for up to 3000 ms. Does nothing when no pack is open or n is no level of it.
// The level's history starts empty.
void startLevel(int32_t n);

// Starts the level in play afresh, as startLevel does, but as a step of its history: undo
// brings back the position from before the restart.
void restartLevel();

// Takes back the last step of the level's history (a push that moved a block, or a restart):
// the blocks, the cursor and the turn count are as they were before it. False, with nothing
// changed, at the level's start.
bool undoStep();

// The board part of starting a level, without drawing: false when no level was set up.
bool setUpLevel(int32_t n);

// Writes the record table to recordsPath, printing the path first. The old file is
// replaced only once the new content is safely on disk; nothing is written while no pack is open.
void saveRecords();
