// The session: opening packs, starting levels and saving records on the game state.
#include "game/session.h"

#include <cstdio>

#include "core/rule.h"
#include "data/level_pack.h"
#include "data/pack_list.h"
#include "data/records.h"
#include "game/game_state.h"
#include "game/screens.h"
#include "game/storage.h"
#include "gfx/layout.h"
#include "input/controls.h"

void loadPackList() { game.packList = readPackList(PackListPath); }

bool levelInPlay()
{
    return game.packFile && game.levelIndex >= 0 && game.levelIndex < game.levelCount;
}

static int firstLevelWithoutRecord()
{
    for (int32_t level = 0; level < game.levelCount; ++level)
        if (game.recordTable[static_cast<size_t>(level)] == 0)
            return level;
    return -1;
}

static void closePackFile()
{
    if (game.packFile) {
        std::fclose(game.packFile);
        game.packFile = nullptr;
    }
}

bool preparePack(int32_t startMode)
{
    closePackFile();
    if (game.packIndex < 0 || game.packIndex >= static_cast<int32_t>(game.packList.size()))
        return false;  // no pack to open: an empty pack list

    const std::string& name = game.packList[static_cast<size_t>(game.packIndex)];
    game.packPath = packFilePath(name);
    game.recordsPath = recordsFilePath(name);
    if (!isSafePackName(name))
        return false;  // treated like a pack file that does not open
    game.packFile = openPackFile(game.packPath);
    if (!game.packFile)
        return false;

    game.levelCount = levelCountOfFile(game.packFile);
    game.recordTable = readRecordsFile(game.recordsPath, game.levelCount);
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

bool setUpLevel(int32_t n)
{
    if (!game.packFile || n < 0 || n >= game.levelCount)
        return false;
    const std::optional<LevelRecord> level = readLevelRecord(game.packFile, n);
    if (!level)
        return false;  // the file shrank under the game: nothing of the level changes
    game.levelTitle = level->title;
    game.board.groundLayer = level->cells;
    game.turnCount = 0;
    splitLayers(game.board);
    return true;
}

static void showTitlePlateAndWait()
{
    showTitlePlate();
    waitOrSkip(game.controls, *game.buttonLayout, TitlePlateMs);
}

void startLevel(int32_t n)
{
    if (!setUpLevel(n))
        return;
    forgetHistory(game.history);
    showTitlePlateAndWait();
}

void restartLevel()
{
    const LevelPosition before = positionInPlay();
    const Layer groundBefore = game.board.groundLayer;
    if (!setUpLevel(game.levelIndex))
        return;
    if (game.board.groundLayer != groundBefore)
        forgetHistory(game.history);  // the pack file changed under the game: the old steps fit no more
    else if (!(positionInPlay() == before))
        rememberPosition(game.history, before);  // a restart at the start changes nothing to take back
    showTitlePlateAndWait();
}

bool undoStep()
{
    LevelPosition before;
    if (!takeBackPosition(game.history, before))
        return false;
    putPositionInPlay(before);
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
    std::string error;
    writeRecordsFile(game.recordsPath, game.recordTable, error);  // the game reports no failure
    flushRecordStorage();
}
