// Pack list and level pack files under ./kubrill/.
#include "data/packs.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "core/level_record.h"
#include "data/records.h"
#include "game/game_state.h"
#include "game/level.h"

std::vector<std::string> packNamesFromText(const std::string& text)
{
    std::vector<std::string> names;
    size_t position = 0;
    while (position < text.size()) {
        // A piece runs to the end of its line (line feed included) but never past 31 characters.
        size_t pieceLength = 0;
        while (position + pieceLength < text.size() && pieceLength < static_cast<size_t>(PackListPieceLength)) {
            ++pieceLength;
            if (text[position + pieceLength - 1] == '\n')
                break;
        }
        std::string piece = text.substr(position, pieceLength);
        position += pieceLength;

        if (!piece.empty() && piece.back() == '\n') {
            piece.pop_back();
            if (!piece.empty() && piece.back() == '\r')
                piece.pop_back();
            if (piece.empty())
                continue;  // a blank line names no pack
        }
        names.push_back(piece.substr(0, PackNameLength));
    }
    return names;
}

void loadPackList()
{
    FILE* file = std::fopen(PackListPath, "r");
    if (!file)
        return;
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    game.packList = packNamesFromText(text);
}

// A name with a path separator (or a zero byte, which would cut the path short)
// would open a file outside the data folder or another file than named.
bool isSafePackName(const std::string& name)
{
    return !name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Only a regular file is data: a folder opens for reading on Linux and reports an
// enormous size, and a named pipe would block the game until something writes to it.
bool isRegularFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

int64_t fileSize(FILE* file)
{
    // fseeko/ftello with a 64-bit off_t: on the 32-bit consoles ftell's long stops at 2 GiB.
    fseeko(file, 0, SEEK_END);
    const int64_t size = ftello(file);
    std::rewind(file);
    return size;
}

bool levelInPlay()
{
    return game.packFile && game.levelIndex >= 0 && game.levelIndex < game.levelCount;
}

static int firstLevelWithoutRecord()
{
    for (int32_t level = 0; level < game.levelCount; ++level)
        if (game.recordTable[level] == 0)
            return level;
    return -1;
}

bool preparePack(int32_t startMode)
{
    if (game.packFile) {
        std::fclose(game.packFile);
        game.packFile = nullptr;
    }
    if (game.packIndex < 0 || game.packIndex >= static_cast<int32_t>(game.packList.size()))
        return false;  // no pack to open: an empty pack list

    const std::string& name = game.packList[game.packIndex];
    game.packPath = DataFolder + name + ".lpk";
    game.recordsPath = DataFolder + name + ".scd";
    if (!isSafePackName(name) || !isRegularFile(game.packPath))
        return false;  // treated like a pack file that does not open

    game.packFile = std::fopen(game.packPath.c_str(), "rb");
    if (!game.packFile)
        return false;

    // A (sparse) file of many gigabytes must not overflow the level index or the record table.
    game.levelCount = static_cast<int32_t>(std::min<int64_t>(levelCountForSize(fileSize(game.packFile)), MaxLevelCount));
    loadRecords();
    if (startMode == 1) {
        const int level = firstLevelWithoutRecord();
        if (level >= 0)
            game.levelIndex = level;
    }

    if (game.levelCount == 0) {
        // A pack without a complete level: nothing of the previous pack's level stays playable.
        game.board = Board{};
        game.levelTitle.clear();
        game.turnCount = 0;
        return false;
    }
    return true;
}

void openPack(int32_t startMode)
{
    if (preparePack(startMode))
        startLevel(game.levelIndex);
}

bool readLevel(uint8_t* cells, FILE* file, int32_t index)
{
    if (!file || index < 0)
        return false;
    LevelRecordBytes record{};
    if (fseeko(file, static_cast<off_t>(index) * LevelRecordSize, SEEK_SET) != 0)
        return false;
    if (std::fread(record.data(), 1, record.size(), file) != record.size())
        return false;
    std::copy(record.begin() + LevelTitleSize, record.end(), cells);
    game.levelTitle = titleFromField(record.data());
    return true;
}
