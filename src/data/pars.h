// Par files: the proven least turn count of each level of a pack, written by the level tool
// beside the pack as kubrill/NAME.par and shown by the game beside the records.
//
// The file: the 4 bytes "GPAR", a version byte 1, the level count as 2 bytes little-endian,
// then each level's par as 2 bytes little-endian (0 where the par is unknown; a par is at most
// MaxTurnCount, 999). Nothing may follow the last par.
//
// A par shown to the player must be right, so a par file is taken whole or not at all: a missing
// file, a folder or device in its place, a wrong magic, version or level count, a file cut short,
// bytes past its end or any par over 999 give no pars (all 0). A file of the wrong length is not
// the file written for this pack, so none of its pars can be trusted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One par per level of a pack; 0 means the par is unknown.
using ParTable = std::vector<uint16_t>;

// The first bytes of every par file, and the version this game reads and writes.
constexpr char ParsFileMagic[4] = {'G', 'P', 'A', 'R'};
constexpr uint8_t ParsFileVersion = 1;
// Magic, version and level count.
constexpr size_t ParsFileHeaderSize = 7;
// The level count is two bytes: a pack of more levels has no par file.
constexpr size_t MaxParsFileLevels = 0xFFFF;

// The table for levelCount levels (none below 0) from a par file's bytes: the file's pars when
// the file is sound and written for levelCount levels, else all 0.
ParTable parsFromBytes(const std::vector<uint8_t>& bytes, int32_t levelCount);

// The table read from the file at path, always levelCount entries (none below 0); anything
// but a sound par file for levelCount levels gives all 0.
ParTable readParsFile(const std::string& path, int32_t levelCount);

// The bytes of a par file holding these pars. Pars are written as given; a table of more than
// MaxParsFileLevels entries gives no bytes (a file no game reads as pars).
std::vector<uint8_t> parsFileBytes(const ParTable& table);

// Writes the table as the file at path through the safe replacing writer; false when nothing
// was written, with error saying why (a table over MaxParsFileLevels entries is refused).
bool writeParsFile(const std::string& path, const ParTable& table, std::string& error);

// "./kubrill/" + packName + ".par", beside the pack's level file and its records.
std::string parsFilePath(const std::string& packName);
