// A push command in the game: the rule works it out, the slide is played back cell by cell,
// and the level in play takes the push's end as one step.
#pragma once

#include "core/board.h"
#include "core/rule.h"

// What a push command came to, for the play loop to act on.
enum class PushResult : uint8_t {
    Nothing,  // no block moved, and the level is not solved
    Moved,    // a block moved; the level is not solved
    Solved,   // the level stands solved (also after a push that moved nothing, on a level without balls)
};

// Pushes the block under the cursor in dir: the rule works the push out, its legs are shown
// cell by cell with the turns counted as they start (never past 999), and the level in play
// then stands where the rule said, as one step of its history. Solved only while a level of
// an open pack is in play; what follows a solved level is the session's completeLevel.
PushResult slideBlock(Direction dir, PushMode mode);
