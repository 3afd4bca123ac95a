// Event polling through a button layout's tables, waits and pacing.
#include "input/controls.h"

#include <SDL.h>

#include <deque>

#include "input/clock.h"
#include "input/pad.h"
#include "input/rest.h"

static int slotIn(const Binding* table, int count, int32_t code)
{
    for (int i = 0; i < count; ++i)
        if (table[i].code == code)
            return table[i].slot;
    return -1;
}

int slotForKey(const ButtonLayout& layout, int32_t key) { return slotIn(layout.keys, layout.keyCount, key); }

int slotForButton(const ButtonLayout& layout, uint8_t button)
{
    return slotIn(layout.buttons, layout.buttonCount, button);
}

void applyKey(ControlState& controls, const ButtonLayout& layout, int32_t key, int32_t value)
{
    const int slot = slotForKey(layout, key);
    if (slot >= 0)
        controls[slot] = value;
}

void applyButton(ControlState& controls, const ButtonLayout& layout, uint8_t button, int32_t value)
{
    const int slot = slotForButton(layout, button);
    if (slot >= 0)
        controls[slot] = value;
}

void applyHat(ControlState& controls, const ButtonLayout& layout, uint8_t hat, uint8_t position)
{
    for (int i = 0; i < layout.hatCount; ++i)
        if (layout.hats[i].hat == hat)
            controls[layout.hats[i].slot] = (position & layout.hats[i].direction) ? 1 : 0;
}

// Half of the library's axis range: past it a stick holds its direction.
constexpr int HalfDeflection = 16384;

// Where each axis stood at its last event: -1 past half on the negative side, +1 on the
// positive side, 0 between. A stick at rest keeps sending the small movements of its
// springs; only a change of side may touch a slot, or they would release a direction held
// on the d-pad or the keyboard. The axes of every joystick share it, as their buttons share slots.
static int8_t axisSides[256];

void applyAxis(ControlState& controls, const ButtonLayout& layout, uint8_t axis, int16_t value)
{
    const int8_t side = value < -HalfDeflection ? -1 : value > HalfDeflection ? 1 : 0;
    if (side == axisSides[axis])
        return;
    axisSides[axis] = side;
    for (int i = 0; i < layout.axisCount; ++i)
        if (layout.axes[i].axis == axis)
            controls[layout.axes[i].slot] = layout.axes[i].side == side ? 1 : 0;
}

const char* slotDescription(int slot)
{
    for (const Control& control : Controls)
        if (control.slot == slot)
            return control.description;
    return "nothing";
}

// The game's way out on a quit request, where the layout leaves on one.
static LeaveFunction leaveOnQuitRequest = nullptr;

void onQuitRequest(LeaveFunction leave) { leaveOnQuitRequest = leave; }

// Set when the window system asks for the picture again, until a loop takes the request.
static bool redrawRequested = false;

bool takeRedrawRequest()
{
    const bool requested = redrawRequested;
    redrawRequested = false;
    return requested;
}

// The display's switch between the window and the whole screen, where the layout has its keys.
static FullScreenFunction toggleFullScreen = nullptr;

void onFullScreenRequest(FullScreenFunction toggle) { toggleFullScreen = toggle; }

static bool asksForFullScreen(const ButtonLayout& layout, const SDL_keysym& key)
{
    const bool switchKey = key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT) != 0);
    return layout.fullScreenKeys && toggleFullScreen && switchKey;
}

static void pressKey(ControlState& controls, const ButtonLayout& layout, const SDL_keysym& key)
{
    // Alt+Return switches the screen and pushes nothing.
    if (asksForFullScreen(layout, key))
        toggleFullScreen();
    else
        applyKey(controls, layout, key.sym, 1);
}

// The pointer's press in progress, the picture's place in the window, and the gestures made.
static PointerTracker pointerTracker;
static PointerFrame pointerFrame;
static std::deque<PointerGesture> pointerGestures;
constexpr size_t KeptPointerGestures = 4;

void setPointerFrame(const PointerFrame& frame) { pointerFrame = frame; }

std::optional<PointerGesture> takePointerGesture()
{
    if (pointerGestures.empty())
        return std::nullopt;
    const PointerGesture gesture = pointerGestures.front();
    pointerGestures.pop_front();
    return gesture;
}

bool pointerGestureWaiting() { return !pointerGestures.empty(); }

static void keepGesture(const std::optional<PointerGesture>& gesture)
{
    if (!gesture)
        return;
    if (pointerGestures.size() == KeptPointerGestures)
        pointerGestures.pop_front();
    pointerGestures.push_back(*gesture);
}

// The left button, or the first finger, followed through the press; other buttons (the
// wheel among them) play no part.
static void followPointer(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            pointerPressed(pointerTracker, framePointOf(pointerFrame, event.button.x, event.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            keepGesture(pointerReleased(pointerTracker, framePointOf(pointerFrame, event.button.x, event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        keepGesture(pointerMoved(pointerTracker, framePointOf(pointerFrame, event.motion.x, event.motion.y)));
        break;
    default: break;
    }
}

void pollControls(ControlState& controls, const ButtonLayout& layout)
{
    openNewPad();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN: pressKey(controls, layout, event.key.keysym); break;
        case SDL_KEYUP: applyKey(controls, layout, event.key.keysym.sym, 0); break;
        case SDL_JOYBUTTONDOWN: applyButton(controls, layout, event.jbutton.button, 1); break;
        case SDL_JOYBUTTONUP: applyButton(controls, layout, event.jbutton.button, 0); break;
        case SDL_JOYHATMOTION: applyHat(controls, layout, event.jhat.hat, event.jhat.value); break;
        case SDL_JOYAXISMOTION: applyAxis(controls, layout, event.jaxis.axis, event.jaxis.value); break;
        case SDL_QUIT:
            // The window's close button, or Ctrl-C and SIGTERM, which the library turns into one.
            if (layout.quitRequestLeaves && leaveOnQuitRequest)
                leaveOnQuitRequest();
            break;
        case SDL_VIDEOEXPOSE: redrawRequested = true; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            if (layout.pointerPlays)
                followPointer(event);
            break;
        default: break;  // balls and window events are dropped
        }
    }
}

bool isHeld(const ControlState& controls, int slot) { return controls[slot] == 1; }

bool pacedSampleDue(uint32_t lastInputTick, uint32_t intervalMs) { return currentTicks() - lastInputTick > intervalMs; }

void takePacedSample(uint32_t& lastInputTick) { lastInputTick = currentTicks(); }

uint32_t nextPacedSampleTick(uint32_t lastInputTick, uint32_t intervalMs) { return lastInputTick + intervalMs + 1; }

bool anyHeld(const ControlState& controls)
{
    for (int32_t slot : controls)
        if (slot == 1)
            return true;
    return false;
}

void waitMs(uint32_t ms)
{
    const uint32_t start = currentTicks();
    while (currentTicks() - start < ms)
        sleepUntil(start + ms);
}

// When the wait, polling as it goes, has next to look again: at its end, or where a held
// push may cut it short. A press or a release in between wakes it as well.
static uint32_t nextLookOfWait(const ControlState& controls, uint32_t start, uint32_t skipStart, uint32_t ms)
{
    const uint32_t end = start + ms + 1;
    if (!isHeld(controls, CtlPush))
        return end;
    return earlierTick(end, skipStart + SkipGraceMs + 1);
}

void waitOrSkip(ControlState& controls, const ButtonLayout& layout, uint32_t ms)
{
    const uint32_t start = currentTicks();
    const uint32_t skipStart = currentTicks();
    // The pass that finds the time up still polls, so the control state is current when the wait ends.
    bool running = true;
    while (running) {
        if (currentTicks() - start > ms)
            running = false;
        pollControls(controls, layout);
        if (currentTicks() - skipStart > SkipGraceMs && isHeld(controls, CtlPush))
            running = false;
        if (running)
            restUntil(nextLookOfWait(controls, start, skipStart, ms));
    }
}
