// Reading and writing par files.
#include "data/pars.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/rule.h"
#include "data/files.h"
#include "data/pack_list.h"

// Turns a table of pars into the bytes of a par file and back. Reading goes from readParsFile,
// which fetches at most one byte more than the expected size, to parsFromBytes, which checks
// length, header and every par before it hands out a table. Writing goes from writeParsFile
// through parsFileBytes to replaceFileSafely. The two byte-order helpers mirror each other, so a
// change of layout has to be made on both sides.
static uint16_t littleEndian16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

static void appendLittleEndian16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

static size_t parsFileSize(size_t levelCount) { return ParsFileHeaderSize + 2 * levelCount; }

// The size test comes first because the magic comparison and the reads of bytes 4 to 6 rely on it.
static bool hasParsHeader(const std::vector<uint8_t>& bytes, size_t levelCount)
{
    return bytes.size() >= ParsFileHeaderSize && std::equal(ParsFileMagic, ParsFileMagic + 4, bytes.begin()) &&
           bytes[4] == ParsFileVersion && littleEndian16(bytes, 5) == levelCount;
}

ParTable parsFromBytes(const std::vector<uint8_t>& bytes, int32_t levelCount)
{
    const size_t levels = static_cast<size_t>(std::max(levelCount, 0));
    const ParTable unknown(levels, 0);
    // Only the exact length passes, for 3 levels 7 + 2 * 3 = 13 bytes, which keeps the reads in
    // the loop below within bounds.
    if (levels > MaxParsFileLevels || bytes.size() != parsFileSize(levels) || !hasParsHeader(bytes, levels))
        return unknown;
    ParTable table(levels, 0);
    for (size_t level = 0; level < levels; ++level) {
        table[level] = littleEndian16(bytes, ParsFileHeaderSize + 2 * level);
        if (table[level] > MaxTurnCount)
            return unknown;  // no level takes more turns than the game counts: the file is damaged
    }
    return table;
}

ParTable readParsFile(const std::string& path, int32_t levelCount)
{
    const size_t levels = static_cast<size_t>(std::max(levelCount, 0));
    // One byte more than a sound file holds, so that a longer file shows itself without being read whole.
    std::vector<uint8_t> bytes(levels <= MaxParsFileLevels ? parsFileSize(levels) + 1 : 0);
    // An empty buffer means too many levels, and the file is then not opened; zero levels still
    // give a buffer of 8 bytes.
    FILE* file = !bytes.empty() && isRegularFile(path) ? std::fopen(path.c_str(), "rb") : nullptr;
    size_t got = 0;
    if (file) {
        got = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    // A file that was not opened leaves no bytes here, which parsFromBytes answers with all zeros.
    bytes.resize(got);
    return parsFromBytes(bytes, levelCount);
}

std::vector<uint8_t> parsFileBytes(const ParTable& table)
{
    if (table.size() > MaxParsFileLevels)
        return {};
    std::vector<uint8_t> bytes(ParsFileMagic, ParsFileMagic + 4);
    bytes.reserve(parsFileSize(table.size()));
    bytes.push_back(ParsFileVersion);
    appendLittleEndian16(bytes, static_cast<uint16_t>(table.size()));
    for (uint16_t par : table)
        appendLittleEndian16(bytes, par);
    return bytes;
}

bool writeParsFile(const std::string& path, const ParTable& table, std::string& error)
{
    // Checked before parsFileBytes, whose empty result for such a table would otherwise be passed
    // on as the contents to write.
    if (table.size() > MaxParsFileLevels) {
        error = path + ": a par file holds at most " + std::to_string(MaxParsFileLevels) + " levels, not " +
                std::to_string(table.size());
        return false;
    }
    const std::vector<uint8_t> bytes = parsFileBytes(table);
    return replaceFileSafely(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::string parsFilePath(const std::string& packName) { return DataFolder + packName + ".par"; }
