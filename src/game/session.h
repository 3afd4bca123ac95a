// The session: the pack list, the open pack and its records, and the level in play.
// Everything here works on the global GameState through the data layer's readers and writers;
// it is the only writer of the level in play (GameState::level).
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/rule.h"

// Which level opening a pack starts: the one the caller put in levelIndex, or the
// first level without a record ("last complete" on the title).
enum class PackStart : uint8_t { ChosenLevel, FirstWithoutRecord };

// Fills the pack list from ./kubrill/packs.list; a missing file gives an empty list.
void loadPackList();

// Opens the pack at packIndex, loads its records and starts the level that `start` names.
// A pack that does not open leaves the level in play and the table as they were; a pack
// without a complete level empties the board.
void openPack(PackStart start);

// openPack without starting the level: opens the pack, loads its records and sets
// levelIndex for `start`. True when the open pack has a level to start.
bool preparePack(PackStart start);

// True while a pack file is open and levelIndex names one of its levels.
bool levelInPlay();

// Puts level n of the open pack on the board with the turn count at 0 and shows
// its title plate for up to 3000 ms. Does nothing when no pack is open or n is no level of it.
// The level's history starts empty.
void startLevel(int32_t n);

// The board part of starting a level, without drawing: the level in play becomes level n
// of the open pack, read from its file, with a new history. False, with nothing changed,
// when no level was set up.
bool setUpLevel(int32_t n);

// Puts the level's start position back (the cursor stays where it is) as a step of its
// history, so undo brings back the position from before, and shows the title plate. A restart
// at the start is no step. The pack file is not read again: that happens when a level starts.
void restartLevel();

// A step of the level in play: the position becomes `next`, and the position it leaves is
// remembered for undo. A step that changes nothing is no step.
void takeStep(const LevelPosition& next);

// Moves the cursor of the level in play; no step of its history.
void moveCursor(Cursor cursor);

// Takes back the last step of the level's history (a push that moved a block, or a restart):
// the blocks, the cursor and the turn count are as they were before it. False, with nothing
// changed, at the level's start.
bool undoStep();

// What follows a push that left the level solved: a better count becomes the level's record
// and the records file is written at once (as "Save Records" writes it, without printing the
// path), the result panel ("New RECORD!" or the completed panel with the count) shows for up
// to 3000 ms, and the next level starts (after the last, the first).
void completeLevel();

// Writes the record table to recordsPath, printing the path first. The old file is
// replaced only once the new content is safely on disk; nothing is written while no pack is open.
void saveRecords();
