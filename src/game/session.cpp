// The session: opening packs, starting levels, the steps of the level in play, completing
// a level and saving records, on the game state.
#include "game/session.h"

#include <cstdio>

#include "core/level_in_play.h"
#include "data/level_pack.h"
#include "data/pack_list.h"
#include "data/pars.h"
#include "data/records.h"
#include "game/game_state.h"
#include "game/screens.h"
#include "game/storage.h"
#include "gfx/enlarge.h"
#include "input/controls.h"
#include "input/timing.h"

// The only writers of the level in play: the whole value, when a level starts or a pack
// without levels opens, and its position, for every step, undo and cursor move.
static void replaceLevel(LevelInPlay level) { game.level = std::move(level); }
static void setPositionInPlay(const LevelPosition& next) { game.level.now = next; }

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

// Opens the pack file at packIndex and notes its paths; false when there is none to open.
static bool openPackFileAtIndex()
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
    return game.packFile != nullptr;
}

bool preparePack(PackStart start)
{
    if (!openPackFileAtIndex())
        return false;
    game.levelCount = levelCountOfFile(game.packFile);
    game.recordTable = readRecordsFile(game.recordsPath, game.levelCount);
    game.parTable = readParsFile(parsFilePath(game.packList[static_cast<size_t>(game.packIndex)]), game.levelCount);
    if (start == PackStart::FirstWithoutRecord) {
        const int level = firstLevelWithoutRecord();
        if (level >= 0)
            game.levelIndex = level;
    }
    if (game.levelCount == 0) {
        // A pack without a complete level: nothing of the previous pack's level stays, its steps neither.
        replaceLevel(levelAtStart("", Layer{}, game.level.now.cursor));
        return false;
    }
    return true;
}

void openPack(PackStart start)
{
    if (preparePack(start))
        startLevel(game.levelIndex);
}

bool setUpLevel(int32_t n)
{
    if (!game.packFile || n < 0 || n >= game.levelCount)
        return false;
    const std::optional<LevelRecord> record = readLevelRecord(game.packFile, n);
    if (!record)
        return false;  // the file shrank under the game: nothing of the level changes
    replaceLevel(levelAtStart(record->title, record->cells, game.level.now.cursor));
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
    showTitlePlateAndWait();
}

void restartLevel()
{
    if (!levelInPlay())
        return;
    takeStep(restartPosition(game.level));
    showTitlePlateAndWait();
}

void takeStep(const LevelPosition& next)
{
    if (next == game.level.now)
        return;
    rememberPosition(game.level.history, game.level.now);
    setPositionInPlay(next);
}

void moveCursor(Cursor cursor)
{
    LevelPosition next = game.level.now;
    next.cursor = cursor;
    setPositionInPlay(next);
}

bool undoStep()
{
    LevelPosition before;
    if (!takeBackPosition(game.level.history, before))
        return false;
    setPositionInPlay(before);
    return true;
}

// Writes the record table of the open pack to its records file, through the safe writer,
// and flushes the storage that keeps it (the browser's), so that what was written survives.
// Without an open pack the table in memory belongs to another pack (or to none): writing it
// under this name would spoil that pack's records.
static void writeRecords()
{
    if (!game.packFile)
        return;
    std::string error;
    writeRecordsFile(game.recordsPath, game.recordTable, error);  // the game reports no failure
    flushRecordStorage();
}

// Notes the count in the record table and shows the panel that says how it went.
static void showResult(uint16_t turns)
{
    const bool newRecord = isNewRecord(turns, recordOf(game.levelIndex));
    // The record changes first, so that the side panel drawn under the panel shows it.
    if (newRecord) {
        setRecord(game.levelIndex, turns);
        writeRecords();  // a solved level's record is not lost if the player leaves without saving
    }
    drawCompletionScreen(newRecord, turns);
    flipDisplay(game.display);
    waitOrSkip(game.controls, *game.buttonLayout, CompletionPanelMs);
}

void completeLevel()
{
    waitMs(SolvedPauseMs);
    showResult(game.level.now.turnCount);
    ++game.levelIndex;
    if (game.levelIndex > game.levelCount - 1)
        game.levelIndex = 0;
    startLevel(game.levelIndex);
}

void saveRecords()
{
    std::printf("%s\n\r", game.recordsPath.c_str());
    std::fflush(stdout);
    writeRecords();
}
