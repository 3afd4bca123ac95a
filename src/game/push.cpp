// Playing back a push that the rule worked out: the positions along its legs are drawn, the
// level in play is written once, at the end.
#include "game/push.h"

#include "core/level_in_play.h"
#include "game/game_state.h"
#include "game/screens.h"
#include "game/session.h"
#include "input/controls.h"
#include "input/timing.h"

// Shows the slide one cell at a time, as the player sees it, without touching the level in play.
static void playBack(const LevelInPlay& level, const PushTransition& transition, PushMode mode)
{
    walkPositions(level.now, transition.trace, mode, [&level](const LevelPosition& position) {
        waitMs(SlideStepMs);
        presentPosition(level.ground, position);
    });
}

PushResult slideBlock(Direction dir, PushMode mode)
{
    const PushTransition transition = pushTransition(game.level.ground, game.level.now, dir, mode);
    playBack(game.level, transition, mode);
    takeStep(transition.after);
    // Without a level in play (a pack that did not open or has no levels) there is nothing to complete.
    if (levelInPlay() && isSolved(game.level))
        return PushResult::Solved;
    return transition.trace.legs.empty() ? PushResult::Nothing : PushResult::Moved;
}
