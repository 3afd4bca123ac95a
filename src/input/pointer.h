// The pointer: the left mouse button, or one finger where a touch screen's touches arrive as
// the mouse (as in the browser). A press becomes a tap or a swipe. Pure: it is fed points of
// the game's picture and reads no events.
#pragma once

#include <optional>

#include "core/board.h"

// A point of the game's 320x240 picture.
struct FramePoint {
    int x = 0;
    int y = 0;
};

// A finished gesture: a tap where the pointer went down, or a swipe from there.
struct PointerGesture {
    FramePoint at;
    std::optional<Direction> swipe;  // none: a tap
};

// Travel from the press point, in the picture's pixels, that makes a press a swipe: half a
// cell, more than a hand shakes and less than a finger slides to mean a way.
constexpr int SwipeDistance = 8;

// One press of the pointer, followed from down to up.
struct PointerTracker {
    bool down = false;
    bool swiped = false;  // this press has given its swipe: the rest of it gives nothing
    FramePoint start;
};

// The button went down at the point. Gives nothing yet.
void pointerPressed(PointerTracker& tracker, FramePoint at);
// The pointer moved to the point: the press's swipe once it has travelled SwipeDistance
// along its main axis (the longer of across and down), at most one per press.
std::optional<PointerGesture> pointerMoved(PointerTracker& tracker, FramePoint at);
// The button came up at the point: a tap where it went down, unless the press swiped; a
// release with no press seen (the press went to another window) gives nothing.
std::optional<PointerGesture> pointerReleased(PointerTracker& tracker, FramePoint at);

// Where the game's picture lies in the window: its top left corner and its whole enlargement.
struct PointerFrame {
    int left = 0;
    int top = 0;
    int factor = 1;
};

// The picture's point under a point of the window (outside the picture: beyond its edges).
FramePoint framePointOf(const PointerFrame& frame, int windowX, int windowY);
