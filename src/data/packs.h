// The pack list, opening a level pack, and reading a level record onto the board.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/board.h"

constexpr const char* DataFolder = "./kubrill/";
constexpr const char* PackListPath = "./kubrill/packs.list";
// The pack list is read in pieces of at most this many characters, line feed included.
constexpr int PackListPieceLength = 31;
constexpr size_t PackNameLength = 8;
// Levels of a pack beyond this many are not played; no real pack comes near it.
constexpr int32_t MaxLevelCount = 100000;

// Fills the pack list from ./kubrill/packs.list; a missing file gives an empty list.
void loadPackList();

// Turns the text of a pack list file into pack names. Each piece of a line
// loses its line end ("\n", or "\r\n") before it is cut to 8 characters;
// a piece that is then empty gives no name.
std::vector<std::string> packNamesFromText(const std::string& text);

// A pack name may only name a file inside the data folder.
bool isSafePackName(const std::string& name);

// Opens the pack at packIndex, loads its records and starts a level: the
// level the caller put in levelIndex, or with startMode 1 the first level
// without a record. A pack that does not open leaves the board and the table as they were.
void openPack(int32_t startMode);

// openPack without starting the level: opens the pack, loads its records and sets
// levelIndex for the start mode. True when the open pack has a level to start.
bool preparePack(int32_t startMode);

// True while a pack file is open and levelIndex names one of its levels.
bool levelInPlay();

// Reads level record `index` of `file`: 225 cells into `cells` and the title into levelTitle.
// Returns false, and changes nothing, when the file does not hold the whole record.
bool readLevel(uint8_t* cells, FILE* file, int32_t index);

// True when path names a regular file (not a folder, a pipe or a device).
bool isRegularFile(const std::string& path);

// The size of an open file in bytes; the read position is left at the start.
int64_t fileSize(FILE* file);
