// Playing back a push that the rule worked out, and the completion sequence.
#include "game/push.h"

#include "core/rule.h"
#include "game/game_state.h"
#include "game/screens.h"
#include "game/session.h"
#include "gfx/images.h"
#include "gfx/layout.h"
#include "input/controls.h"

static void stepBlock(int from, int to, Direction dir, int32_t mode)
{
    if (mode == FollowMode) {
        if (dir == DirLeft || dir == DirRight)
            game.cursor.column = cellColumn(to);
        else
            game.cursor.row = cellRow(to);
    }
    game.board.blockLayer[to] = game.board.blockLayer[from];
    game.board.blockLayer[from] = Empty;
    waitMs(SlideStepMs);
    presentBoard();
}

// Shows the legs of a worked-out push one cell at a time, as the player sees it slide.
static void playBack(const PushTrace& trace, int32_t mode)
{
    int at = trace.originCell;
    for (const PushLeg& leg : trace.legs) {
        if (game.turnCount < MaxTurnCount)
            ++game.turnCount;
        for (int cell : leg.cells) {
            stepBlock(at, cell, leg.direction, mode);
            at = cell;
        }
    }
}

void slideBlock(Direction dir, int32_t mode)
{
    const LevelPosition before = positionInPlay();
    const PushTransition transition = pushTransition(game.board.groundLayer, before, dir, mode == FollowMode);
    if (!transition.trace.legs.empty())
        rememberPosition(game.history, before);
    playBack(transition.trace, mode);
    // The playback has arrived where the rule said; the position in play is that value.
    putPositionInPlay(transition.after);
    // Without a level in play (a pack that did not open or has no levels) there is nothing to complete.
    if (levelInPlay() && isSolved())
        completeLevel();
}

int isSolved() { return isSolvedBoard(game.board) ? 1 : 0; }

void completeLevel()
{
    waitMs(SolvedPauseMs);
    const uint16_t turns = game.turnCount;
    const bool newRecord = isNewRecord(turns, recordOf(game.levelIndex));
    // The record changes first, so that the side panel drawn under the panel shows it.
    if (newRecord)
        setRecord(game.levelIndex, turns);
    drawCompletionScreen(newRecord, turns);
    flipDisplay(game.display);
    waitOrSkip(game.controls, *game.buttonLayout, CompletionPanelMs);

    ++game.levelIndex;
    if (game.levelIndex > game.levelCount - 1)
        game.levelIndex = 0;
    startLevel(game.levelIndex);
}
