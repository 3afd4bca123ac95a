// Held controls fed from key and button events, the waits, and input pacing.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>

#include "input/button_layouts.h"
#include "input/control_slot.h"
#include "input/pointer.h"

// Every control, in slot order, with what it does in words. The slot count, the help text
// and the tests that walk every control all read this list.
struct Control {
    ControlSlot slot;
    const char* description;
};
inline constexpr Control Controls[] = {
    {CtlLeft, "move left"},
    {CtlUp, "move up"},
    {CtlDown, "move down"},
    {CtlRight, "move right"},
    {CtlMenu, "in-game menu"},
    {CtlPush, "push, cursor stays; choose; skip"},
    {CtlPushFollow, "push, cursor follows"},
    {CtlRestart, "restart level"},
    {CtlStart, "show these controls"},
    {CtlPrevLevel, "previous level (with next: leave)"},
    {CtlNextLevel, "next level (solved ones only)"},
    {CtlUndo, "undo the last push or restart"},
};

constexpr int ControlSlotCount = static_cast<int>(std::size(Controls));

// A slot holds 1 while its key or button is held, else 0.
using ControlState = std::array<int32_t, ControlSlotCount>;

// The control a slot stands for, in words, for the help text ("push, cursor follows").
const char* slotDescription(int slot);

// Paced loops act when more than this many milliseconds have passed since lastInputTick.
constexpr uint32_t PlayLoopPaceMs = 75;
constexpr uint32_t MenuPaceMs = 95;
// A skippable wait can be cut short by CtlPush only after this long.
constexpr uint32_t SkipGraceMs = 500;

// The slot a keyboard key symbol or joystick button number drives in the layout, or -1 for none.
int slotForKey(const ButtonLayout& layout, int32_t key);
int slotForButton(const ButtonLayout& layout, uint8_t button);

void applyKey(ControlState& controls, const ButtonLayout& layout, int32_t key, int32_t value);
void applyButton(ControlState& controls, const ButtonLayout& layout, uint8_t button, int32_t value);
// A hat's new position (the library's SDL_HAT_* bits) drives its slots in the layout: each
// slot of the hat holds while its direction is among the bits.
void applyHat(ControlState& controls, const ButtonLayout& layout, uint8_t hat, uint8_t position);
// A stick axis drives its slots past half deflection. Only a crossing of the half way changes
// a slot, so a stick resting near the middle, which still sends small movements, does not
// release a direction held on the pad or the keyboard.
void applyAxis(ControlState& controls, const ButtonLayout& layout, uint8_t axis, int16_t value);

// Drains the event queue into the control state, by the layout's tables; never blocks.
// A quit request calls the leave function where the layout says a quit request leaves,
// and is ignored everywhere else.
// A request to show the window's picture again is kept for takeRedrawRequest.
void pollControls(ControlState& controls, const ButtonLayout& layout);

// What a quit request does in a layout that leaves on one: the game's way out, which does not
// come back. Until it is set (and with nullptr), quit requests are ignored in every layout.
using LeaveFunction = void (*)();
void onQuitRequest(LeaveFunction leave);

// What F11 or Alt+Return does in a layout with full screen keys: the display's switch between
// the window and the whole screen. Until it is set (and with nullptr), those keys do nothing more
// than their table says.
using FullScreenFunction = void (*)();
void onFullScreenRequest(FullScreenFunction toggle);

// Where the game's picture lies in the window, which the pointer's points are read against:
// the display sets it whenever it changes (a whole screen enlarges the picture).
void setPointerFrame(const PointerFrame& frame);

// The oldest gesture of the pointer that no loop has taken yet, where the layout's pointer
// plays; a loop takes one at a time. Only the last few are kept: a player does not wait on
// more than that.
std::optional<PointerGesture> takePointerGesture();
// True while a gesture waits to be taken.
bool pointerGestureWaiting();

// True when the control is held (slots are compared with 1).
bool isHeld(const ControlState& controls, int slot);

// True when a paced sample is due: more than intervalMs since lastInputTick (unsigned 32-bit).
bool pacedSampleDue(uint32_t lastInputTick, uint32_t intervalMs);
// Takes the paced sample: lastInputTick becomes the current tick count.
void takePacedSample(uint32_t& lastInputTick);
// The first tick at which pacedSampleDue holds: where a loop waiting for its next sample rests until.
uint32_t nextPacedSampleTick(uint32_t lastInputTick, uint32_t intervalMs);

// True while any control is held.
bool anyHeld(const ControlState& controls);

// True once after the window system asked for the window's picture again (it was covered,
// say): the loops that draw only what changes show their picture anew.
bool takeRedrawRequest();

// Sleeps until at least ms milliseconds have gone by; reads no input (events stay queued).
void waitMs(uint32_t ms);
// Waits just over ms milliseconds, polling input whenever some arrives, and ends early once
// more than 500 ms have gone by while CtlPush is held. It rests in between.
void waitOrSkip(ControlState& controls, const ButtonLayout& layout, uint32_t ms);
