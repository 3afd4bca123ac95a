// Level packs in both forms: the strict text form kept in levels/ and the binary .lpk the game reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/cell_legend.h"
#include "core/moves.h"

struct PackLevel {
    std::string title;  // Latin-1 bytes, at most 16
    Layer cells{};      // the level as it starts, blocks still in the ground as in a level record
    std::optional<int> par;
    std::optional<std::vector<PushMove>> solution;
    // Titles of earlier levels of the same pack that this level is a deliberate variant of, a pair
    // that teaches by its small difference (text packs, "Variant:" lines).
    std::vector<std::string> variantOf;
    bool titleFieldHasMore = false;  // a .lpk title field with bytes after the title's closing zero
    // Where the level sits in its text file (lines from 1; 0 for none), for messages and for --write.
    int firstLine = 0;
    int parLine = 0;
    int solutionLine = 0;
    int lastKeyLine = 0;
};

struct LevelPack {
    std::string path;
    bool isText = false;
    std::string packName;  // the text header's Pack:, if any
    std::string author;    // the text header's Author:, if any
    std::vector<PackLevel> levels;
    std::vector<std::string> lines;  // a text pack's lines without their line ends, kept for rewriting
    bool finalLineEnded = true;      // whether the text file's last line had a line end
};

// A fault in a pack file. line and column count from 1; 0 means the fault has no place on a line.
struct FormatError {
    std::string path;
    int line = 0;
    int column = 0;
    std::string message;
};

// "path:line:column: message", or "path: message" without a place.
std::string describeError(const FormatError& error);

struct LoadedPack {
    LevelPack pack;
    std::vector<FormatError> errors;  // empty when the pack read cleanly
};


// Text packs are read strictly; every fault found is reported, with file, line and column.
LoadedPack parseTextPack(const std::string& path, const std::string& text);
// A binary pack: back-to-back 241-byte level records.
LoadedPack parseBinaryPack(const std::string& path, const std::vector<uint8_t>& bytes);
// Reads a pack file; a name ending in ".lpk" is binary, anything else is text.
LoadedPack loadPack(const std::string& path);
bool isBinaryPackPath(const std::string& path);

// The level records of a pack, ready to write as a .lpk file.
std::vector<uint8_t> compilePack(const LevelPack& pack);
// The text form of a pack. Fails (errors filled) on a cell byte outside the legend or a title that
// the text form cannot hold, since then the round trip would not give back the same bytes.
std::string decompilePack(const LevelPack& pack, std::vector<FormatError>& errors);


// The text pack with Par: and Solution: of some levels set; every other line stays as it was.
struct SolutionUpdate {
    int levelIndex = 0;
    int par = 0;
    std::vector<PushMove> moves;
};
std::string rewriteSolutions(const LevelPack& pack, const std::vector<SolutionUpdate>& updates);


// A count with its noun in agreement: "1 cell", "2 cells", "0 cells".
std::string countOf(long long count, const std::string& noun);

// Latin-1 bytes to UTF-8 and back; fromUtf8 fails on bad UTF-8 or a character above U+00FF.
std::string latin1ToUtf8(const std::string& latin1);
