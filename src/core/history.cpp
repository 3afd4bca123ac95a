// The bounded history of a level in play.
#include "core/history.h"

#include <algorithm>

void rememberPosition(LevelHistory& history, const LevelPosition& before)
{
    std::vector<LevelPosition>& ring = history.positions;
    if (history.count < ring.size()) {
        ring[(history.oldest + history.count) % ring.size()] = before;
        ++history.count;
    } else if (ring.size() < HistoryLimit) {
        // Still growing, so the ring has not wrapped and its oldest step is at 0. It grows by
        // doubling up to the limit, never past it: a long level costs one position per step.
        if (ring.size() == ring.capacity())
            ring.reserve(std::min(HistoryLimit, std::max<size_t>(16, ring.size() * 2)));
        ring.push_back(before);
        ++history.count;
    } else {
        ring[history.oldest] = before;
        history.oldest = (history.oldest + 1) % ring.size();
    }
}

bool takeBackPosition(LevelHistory& history, LevelPosition& position)
{
    if (history.count == 0)
        return false;
    --history.count;
    position = history.positions[(history.oldest + history.count) % history.positions.size()];
    return true;
}

void forgetHistory(LevelHistory& history)
{
    // The ring's memory is kept for the next level; only its steps go.
    history.oldest = 0;
    history.count = 0;
}
