// Reading and saving the records file of the open pack.
#include "data/records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "data/packs.h"
#include "game/game_state.h"

void loadRecords()
{
    game.recordTable.assign(static_cast<size_t>(std::max(game.levelCount, 0)), 0);
    FILE* file = isRegularFile(game.recordsPath) ? std::fopen(game.recordsPath.c_str(), "rb") : nullptr;
    if (!file)
        return;
    std::vector<uint8_t> bytes(game.recordTable.size() * 2);
    const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // A short file fills the entries it covers; an odd last byte is a low byte with a high byte of 0.
    for (size_t i = 0; i < got; ++i)
        game.recordTable[i / 2] |= static_cast<uint16_t>(bytes[i] << (i % 2 ? 8 : 0));
}

std::vector<uint8_t> recordsFileBytes(const std::vector<uint16_t>& table)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(table.size() * 2);
    for (uint16_t record : table) {
        bytes.push_back(static_cast<uint8_t>(record & 0xFF));
        bytes.push_back(static_cast<uint8_t>(record >> 8));
    }
    return bytes;
}

static std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool replaceFileSafely(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string temporary = folderOf(path) + "/.records-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; a records file is as readable as any file the game writes.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    // An empty table (a pack without levels) writes an empty file; fwrite wants a real buffer even for 0 bytes.
    bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

void saveRecords()
{
    std::printf("%s\n\r", game.recordsPath.c_str());
    std::fflush(stdout);
    // Without an open pack the table in memory belongs to another pack (or to none):
    // writing it under this name would spoil that pack's records.
    if (!game.packFile)
        return;
    replaceFileSafely(game.recordsPath, recordsFileBytes(game.recordTable));
}

uint16_t recordOf(int32_t level)
{
    if (level < 0 || level >= static_cast<int32_t>(game.recordTable.size()))
        return 0;
    return game.recordTable[static_cast<size_t>(level)];
}

void setRecord(int32_t level, uint16_t turns)
{
    if (level >= 0 && level < static_cast<int32_t>(game.recordTable.size()))
        game.recordTable[static_cast<size_t>(level)] = turns;
}
