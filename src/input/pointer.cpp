// The pointer's press turned into a tap or a swipe.
#include "input/pointer.h"

#include <cstdlib>

void pointerPressed(PointerTracker& tracker, FramePoint at)
{
    tracker = PointerTracker{true, false, at};
}

// The way of a travel that reaches a swipe along its main axis; none while it is shorter.
static std::optional<Direction> swipeOf(FramePoint from, FramePoint to)
{
    const int across = to.x - from.x;
    const int down = to.y - from.y;
    if (std::abs(across) >= std::abs(down)) {
        if (std::abs(across) < SwipeDistance)
            return std::nullopt;
        return across < 0 ? DirLeft : DirRight;
    }
    if (std::abs(down) < SwipeDistance)
        return std::nullopt;
    return down < 0 ? DirUp : DirDown;
}

std::optional<PointerGesture> pointerMoved(PointerTracker& tracker, FramePoint at)
{
    if (!tracker.down || tracker.swiped)
        return std::nullopt;
    const std::optional<Direction> way = swipeOf(tracker.start, at);
    if (!way)
        return std::nullopt;
    tracker.swiped = true;
    return PointerGesture{tracker.start, way};
}

std::optional<PointerGesture> pointerReleased(PointerTracker& tracker, FramePoint at)
{
    // A release is a last movement too: a quick flick may bring no motion before it.
    std::optional<PointerGesture> gesture = pointerMoved(tracker, at);
    if (tracker.down && !tracker.swiped && !gesture)
        gesture = PointerGesture{tracker.start, std::nullopt};
    tracker = PointerTracker{};
    return gesture;
}

// Rounds towards minus infinity, so a point left of or above the picture stays outside it.
static int floorDivide(int value, int divisor)
{
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

FramePoint framePointOf(const PointerFrame& frame, int windowX, int windowY)
{
    const int factor = frame.factor > 0 ? frame.factor : 1;
    return FramePoint{floorDivide(windowX - frame.left, factor), floorDivide(windowY - frame.top, factor)};
}
