// The 241-byte level record of a level pack file: a 16-byte title, then 225 cell codes.
// Pure byte handling, shared by the game and the level tools.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/board.h"

constexpr int LevelTitleSize = 16;
constexpr int LevelRecordSize = LevelTitleSize + CellCount;  // 241

using LevelRecordBytes = std::array<uint8_t, LevelRecordSize>;

// A character the game can draw in a title: printable Latin-1, no control characters.
constexpr bool isPrintableLatin1(unsigned code) { return (code >= 0x20 && code < 0x7F) || code >= 0xA0; }
bool hasControlCharacter(const std::string& title);

// The title ends at its first zero byte, or after all 16 bytes when none is zero.
std::string titleFromField(const uint8_t* field);

// The record's 225 cell bytes, row by row, as the ground layer of a level not yet split.
Layer cellsFromRecord(const LevelRecordBytes& record);

// Builds a record from a title of at most 16 bytes (zero-padded) and the cell bytes.
LevelRecordBytes makeLevelRecord(const std::string& title, const Layer& cells);

// A level as a record holds it: its title and its cells, blocks not yet split off the ground.
struct LevelRecord {
    std::string title;
    Layer cells{};
};
LevelRecord decodeLevelRecord(const LevelRecordBytes& record);
