// Held controls from key and button events, and the two waits.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/game_state.h"
#include "input/clock.h"
#include "input/controls.h"

namespace {

// Queues a made-up key event carrying only the key symbol. No slot in game.controls changes until
// pollControls takes the event from the queue, so a test can pile up several events first. A
// failed ASSERT here leaves only this helper; the calling test goes on.
void pushKey(int32_t key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(key);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

// Works like pushKey for a joystick button. The joystick number defaults to 0 and matters only to
// the test that presses a button on another joystick.
void pushButton(uint8_t button, bool down, uint8_t joystick = 0)
{
    SDL_Event event{};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.which = joystick;
    event.jbutton.button = button;
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

// Peeking leaves the events in the queue, and SDL_PeepEvents does not gather new input from the
// devices, so asking does not disturb what the next poll will find.
int pendingEvents() { return SDL_PeepEvents(nullptr, 256, SDL_PEEKEVENT, SDL_ALLEVENTS); }

// The slots that hold 1, as a list, so a failure shows every slot a control set.
std::vector<int> heldSlots()
{
    // Slots are gathered in ascending order and compared as whole lists, so an expected list with
    // two slots must be ascending too: {CtlUp, CtlRight} matches only in that order.
    std::vector<int> held;
    for (int slot = 0; slot < ControlSlotCount; ++slot)
        if (game.controls[slot] != 0)
            held.push_back(slot);
    return held;
}

// Gives each test an empty event queue on top of the state that ScreenTest prepares.
class ControlsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first so that events it may cause are drained below as well. SDL's
        // queue belongs to the whole process, so events left by an earlier test would otherwise be
        // applied by this test's first poll.
        ScreenTest::SetUp();
        SDL_Event drained;
        while (SDL_PollEvent(&drained)) {
        }
    }
};

// One key or button and the slots it must hold down. The same type serves both kinds of table; the
// function that walks the table decides how the code is read.
struct ControlCase {
    const char* name;
    // An SDL key symbol in the key tables, a button number in the button tables. Button numbers
    // are narrowed to 8 bits when pushed, so they must stay within 0 to 255.
    int32_t code;
    std::vector<int> slots;  // empty: the control drives nothing
};

// Presses and releases each key of the cases in turn, polling through the layout.
void checkKeys(const ButtonLayout& layout, const std::vector<ControlCase>& cases)
{
    // The slots are not cleared between cases: each case relies on the one before having released
    // its key. Polling between press and release is essential, since both events taken in one poll
    // would leave nothing held to check.
    for (const ControlCase& c : cases) {
        pushKey(c.code, true);
        pollControls(game.controls, layout);
        EXPECT_EQ(heldSlots(), c.slots) << layout.name << ": " << c.name << " pressed";
        pushKey(c.code, false);
        pollControls(game.controls, layout);
        EXPECT_EQ(heldSlots(), std::vector<int>{}) << layout.name << ": " << c.name << " released";
    }
}

TEST_F(ControlsTest, Gp2xKeysSetTheirSlotWhileHeld)
{
    // The entries with an empty list matter as much as the others: they show that a key outside
    // the layout, even symbol 0, sets no slot at all.
    checkKeys(Gp2xLayout, {
        {"Left", SDLK_LEFT, {CtlLeft}},
        {"Up", SDLK_UP, {CtlUp}},
        {"Down", SDLK_DOWN, {CtlDown}},
        {"Right", SDLK_RIGHT, {CtlRight}},
        {"Escape", SDLK_ESCAPE, {CtlMenu}},
        {"Space", SDLK_SPACE, {CtlPush}},
        {"Return", SDLK_RETURN, {CtlPushFollow}},
        {"keypad Enter", SDLK_KP_ENTER, {}},
        {"keypad 4", SDLK_KP4, {}},
        {"a", SDLK_a, {}},
        {"Tab", SDLK_TAB, {}},
        {"Backspace", SDLK_BACKSPACE, {}},
        {"Left Shift", SDLK_LSHIFT, {}},
        {"Left Alt", SDLK_LALT, {}},
        {"Left Ctrl", SDLK_LCTRL, {}},
        {"key symbol 5", 5, {}},
        {"unknown key symbol 0", 0, {}},
    });
}

// The OpenDingux family's buttons as the keys it sends; each drives its button's slot.
TEST_F(ControlsTest, DinguxKeysSetTheirButtonsSlotWhileHeld)
{
    // Escape and Return change meaning against the gp2x layout: there they open the menu and push
    // with follow, here they restart and act as Start. The right-hand Shift, Alt and Ctrl must
    // stay unbound although their left-hand twins are in use.
    checkKeys(DinguxLayout, {
        {"pad Left", SDLK_LEFT, {CtlLeft}},
        {"pad Up", SDLK_UP, {CtlUp}},
        {"pad Down", SDLK_DOWN, {CtlDown}},
        {"pad Right", SDLK_RIGHT, {CtlRight}},
        {"X (Space)", SDLK_SPACE, {CtlPush}},
        {"B (Left Alt)", SDLK_LALT, {CtlPushFollow}},
        {"Y (Left Shift)", SDLK_LSHIFT, {CtlMenu}},
        {"Select (Escape) restarts, no menu", SDLK_ESCAPE, {CtlRestart}},
        {"Start (Return) is Start, no push", SDLK_RETURN, {CtlStart}},
        {"L (Tab)", SDLK_TAB, {CtlPrevLevel}},
        {"R (Backspace)", SDLK_BACKSPACE, {CtlNextLevel}},
        {"A (Left Ctrl) undoes", SDLK_LCTRL, {CtlUndo}},
        {"Right Shift", SDLK_RSHIFT, {}},
        {"Right Alt", SDLK_RALT, {}},
        {"Right Ctrl", SDLK_RCTRL, {}},
        {"keypad Enter", SDLK_KP_ENTER, {}},
        {"a", SDLK_a, {}},
        {"unknown key symbol 0", 0, {}},
    });
}

// MiyooCFW's buttons as the keys it sends: crossed against the dingux layout's.
TEST_F(ControlsTest, MiyooKeysSetTheirButtonsSlotWhileHeld)
{
    // The same four keys as in the dingux layout trade places: Left Shift goes from menu to push,
    // Space from push to menu, Left Alt from push-and-follow to undo, and Left Ctrl from undo to
    // push-and-follow. Copying a row from one table to the other would therefore break it.
    checkKeys(MiyooLayout, {
        {"pad Left", SDLK_LEFT, {CtlLeft}},
        {"pad Up", SDLK_UP, {CtlUp}},
        {"pad Down", SDLK_DOWN, {CtlDown}},
        {"pad Right", SDLK_RIGHT, {CtlRight}},
        {"X (Left Shift) pushes", SDLK_LSHIFT, {CtlPush}},
        {"B (Left Ctrl) pushes and follows", SDLK_LCTRL, {CtlPushFollow}},
        {"Y (Space) opens the menu, no push", SDLK_SPACE, {CtlMenu}},
        {"A (Left Alt) undoes", SDLK_LALT, {CtlUndo}},
        {"Select (Escape) restarts, no menu", SDLK_ESCAPE, {CtlRestart}},
        {"Start (Return) is Start, no push", SDLK_RETURN, {CtlStart}},
        {"L1 (Tab)", SDLK_TAB, {CtlPrevLevel}},
        {"R1 (Backspace)", SDLK_BACKSPACE, {CtlNextLevel}},
        {"L2 (Page Up)", SDLK_PAGEUP, {}},
        {"R2 (Page Down)", SDLK_PAGEDOWN, {}},
        {"Right Shift", SDLK_RSHIFT, {}},
        {"Right Ctrl", SDLK_RCTRL, {}},
        {"Right Alt", SDLK_RALT, {}},
        {"unknown key symbol 0", 0, {}},
    });
}

// The desktop's keyboard: the gp2x keys and more.
TEST_F(ControlsTest, PcKeysSetTheirSlotWhileHeld)
{
    // Three keys share CtlUndo, which works here because each is pressed and released alone.
    // Backspace undoes on the desktop but steps to the next level in the dingux and miyoo layouts,
    // and Tab is bound there but not here.
    checkKeys(PcLayout, {
        {"Left", SDLK_LEFT, {CtlLeft}},
        {"Up", SDLK_UP, {CtlUp}},
        {"Down", SDLK_DOWN, {CtlDown}},
        {"Right", SDLK_RIGHT, {CtlRight}},
        {"Escape", SDLK_ESCAPE, {CtlMenu}},
        {"Space", SDLK_SPACE, {CtlPush}},
        {"Return", SDLK_RETURN, {CtlPushFollow}},
        {"U", SDLK_u, {CtlUndo}},
        {"Z", SDLK_z, {CtlUndo}},
        {"Backspace", SDLK_BACKSPACE, {CtlUndo}},
        {"R", SDLK_r, {CtlRestart}},
        {"Page Up", SDLK_PAGEUP, {CtlPrevLevel}},
        {"Page Down", SDLK_PAGEDOWN, {CtlNextLevel}},
        {"Tab", SDLK_TAB, {}},
        {"Left Ctrl", SDLK_LCTRL, {}},
        {"keypad Enter", SDLK_KP_ENTER, {}},
        {"Delete", SDLK_DELETE, {}},
        {"y", SDLK_y, {}},
        {"unknown key symbol 0", 0, {}},
    });
}

// The GP2X's joystick numbering, which gp2x, dingux and miyoo read.
const std::vector<ControlCase> ConsoleButtonCases = {
    {"Up", 0, {CtlUp}},
    {"Left", 2, {CtlLeft}},
    {"Down", 4, {CtlDown}},
    {"Right", 6, {CtlRight}},
    {"Start", 8, {CtlStart}},
    {"Select", 9, {CtlRestart}},
    {"L", 10, {CtlPrevLevel}},
    {"R", 11, {CtlNextLevel}},
    {"B", 13, {CtlPushFollow}},
    {"X", 14, {CtlPush}},
    {"Y", 15, {CtlMenu}},
    {"diagonal 1", 1, {}},
    {"diagonal 3", 3, {}},
    {"diagonal 5", 5, {}},
    {"diagonal 7", 7, {}},
    {"A", 12, {}},
    {"volume 16", 16, {}},
    {"button 18", 18, {}},
    {"button 19", 19, {}},
    {"button 255", 255, {}},
};

// An Xbox-style pad as Linux's driver numbers it.
const std::vector<ControlCase> PcButtonCases = {
    {"A", 0, {CtlPush}},
    {"B", 1, {CtlPushFollow}},
    {"X", 2, {CtlUndo}},
    {"Y", 3, {CtlMenu}},
    {"LB", 4, {CtlPrevLevel}},
    {"RB", 5, {CtlNextLevel}},
    {"Back", 6, {CtlRestart}},
    {"Start", 7, {CtlStart}},
    {"Guide", 8, {}},
    {"left stick click", 9, {}},
    {"right stick click", 10, {}},
    {"button 12", 12, {}},
    {"button 14", 14, {}},
    {"button 255", 255, {}},
};

// The button cases of each layout; a layout without cases here fails the test.
const std::vector<ControlCase>* buttonCasesOf(const ButtonLayout& layout)
{
    // Layouts are told apart by address, not by name or content, so a copy of a layout would find
    // no cases.
    if (&layout == &Gp2xLayout || &layout == &DinguxLayout || &layout == &MiyooLayout)
        return &ConsoleButtonCases;
    if (&layout == &PcLayout)
        return &PcButtonCases;
    return nullptr;
}

TEST_F(ControlsTest, JoystickButtonsSetTheirSlotWhileHeldInEveryLayout)
{
    // Walking ButtonLayouts rather than naming the layouts brings a newly listed one into the test
    // by itself, where it fails until buttonCasesOf knows it.
    for (int i = 0; i < ButtonLayoutCount; ++i) {
        const ButtonLayout& layout = *ButtonLayouts[i];
        const std::vector<ControlCase>* cases = buttonCasesOf(layout);
        if (!cases) {
            // Records the failure without ending the test, then skips the layout, because the loop
            // below would dereference the null pointer.
            ADD_FAILURE() << layout.name << " has no button cases";
            continue;
        }
        for (const ControlCase& c : *cases) {
            // Button 255 in the tables is the largest number the event's 8-bit field can carry.
            pushButton(static_cast<uint8_t>(c.code), true);
            pollControls(game.controls, layout);
            EXPECT_EQ(heldSlots(), c.slots) << layout.name << ": button " << c.name << " pressed";
            pushButton(static_cast<uint8_t>(c.code), false);
            pollControls(game.controls, layout);
            EXPECT_EQ(heldSlots(), std::vector<int>{}) << layout.name << ": button " << c.name << " released";
        }
    }
}

// Queues a hat position. The value is a set of direction bits, so one event can hold two
// directions, as SDL_HAT_RIGHTUP does, and it replaces the whole earlier position.
void pushHat(uint8_t hat, uint8_t position)
{
    SDL_Event event{};
    event.type = SDL_JOYHATMOTION;
    event.jhat.hat = hat;
    event.jhat.value = position;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

// Queues an axis position between -32768 and 32767; in the cases below, negative means left or up
// and positive means right or down.
void pushAxis(uint8_t axis, int16_t value)
{
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = axis;
    event.jaxis.value = value;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

// One hat or axis event and the slots held after it, in pc; every other layout ignores them.
struct MotionCase {
    const char* name;
    // Chooses how the next two fields are read: true for a hat number and its position, false for
    // an axis number and its value.
    bool hat;
    uint8_t number;
    // Wide enough for both kinds of value; the loop casts it back to the type the event needs.
    int value;
    // The full state after this step, including what earlier steps left held, not just what this
    // event changes.
    std::vector<int> pcSlots;
};

TEST_F(ControlsTest, HatsAndAxesDriveTheDirectionsOnlyWhereTheLayoutSaysSo)
{
    // The order of the steps matters because the slots carry over. Hat 1 expects CtlDown only
    // because hat 0 was pushed down just before. On axis 0, -20000 still holds CtlLeft while
    // -16384 lets it go. Later, with the hat holding left, values of 900 and -900 must not release
    // it: a stick near the middle may clear only a direction it had set itself.
    const MotionCase steps[] = {
        {"hat 0 centred", true, 0, SDL_HAT_CENTERED, {}},
        {"hat 0 left", true, 0, SDL_HAT_LEFT, {CtlLeft}},
        {"hat 0 up and right", true, 0, SDL_HAT_RIGHTUP, {CtlUp, CtlRight}},
        {"hat 0 down", true, 0, SDL_HAT_DOWN, {CtlDown}},
        {"hat 1 left: another hat", true, 1, SDL_HAT_LEFT, {CtlDown}},
        {"hat 0 centred again", true, 0, SDL_HAT_CENTERED, {}},
        {"axis 0 centred", false, 0, 0, {}},
        {"axis 0 full left", false, 0, -32768, {CtlLeft}},
        {"axis 0 coming back, still past half", false, 0, -20000, {CtlLeft}},
        {"axis 0 under half", false, 0, -16384, {}},
        {"axis 0 full right", false, 0, 32767, {CtlRight}},
        {"axis 0 centred", false, 0, 0, {}},
        {"axis 1 up", false, 1, -30000, {CtlUp}},
        {"axis 1 straight to down", false, 1, 30000, {CtlDown}},
        {"axis 1 centred", false, 1, 100, {}},
        {"axis 2 (the other stick) left", false, 2, -32768, {}},
        {"axis 3 down", false, 3, 32767, {}},
        // A stick resting near the middle still sends small movements: they leave the d-pad alone.
        {"hat 0 left", true, 0, SDL_HAT_LEFT, {CtlLeft}},
        {"axis 0 resting right of the middle", false, 0, 900, {CtlLeft}},
        {"axis 0 resting left of the middle", false, 0, -900, {CtlLeft}},
        {"hat 0 centred", true, 0, SDL_HAT_CENTERED, {}},
        {"axis 2 centred", false, 2, 0, {}},
        {"axis 3 centred", false, 3, 0, {}},
    };
    for (int i = 0; i < ButtonLayoutCount; ++i) {
        const ButtonLayout& layout = *ButtonLayouts[i];
        const bool readsThem = &layout == &PcLayout;
        // Ties the tables to the expectation: pc must have both hat and axis entries, and no other
        // layout may have both.
        EXPECT_EQ(layout.hatCount > 0 && layout.axisCount > 0, readsThem) << layout.name;
        // Starts each layout with no slot held, so a failure in one layout's steps does not spill
        // into the slots of the next.
        game.controls.fill(0);
        for (const MotionCase& step : steps) {
            if (step.hat)
                pushHat(step.number, static_cast<uint8_t>(step.value));
            else
                pushAxis(step.number, static_cast<int16_t>(step.value));
            // Polls after each single event, so every intermediate state is checked and not only
            // the last one.
            pollControls(game.controls, layout);
            EXPECT_EQ(heldSlots(), readsThem ? step.pcSlots : std::vector<int>{}) << layout.name << ": " << step.name;
        }
    }
}

// Uses plain TEST because it only reads the layout tables and a fresh GameState; it needs neither
// the display nor an event queue.
TEST(ButtonLayouts, AreFoundByNameAndTheDefaultIsGp2x)
{
    EXPECT_EQ(GameState{}.buttonLayout, &Gp2xLayout);
    EXPECT_EQ(findButtonLayout("gp2x"), &Gp2xLayout);
    EXPECT_EQ(findButtonLayout("dingux"), &DinguxLayout);
    EXPECT_EQ(findButtonLayout("miyoo"), &MiyooLayout);
    EXPECT_EQ(findButtonLayout("pc"), &PcLayout);
    // Names must match exactly: other capitals, a trailing space, an empty name or a near alias
    // all give null rather than a default layout.
    for (const char* name : {"", "GP2X", "dingux ", "gcw0", "Miyoo", "miyoocfw", "PC"})
        EXPECT_EQ(findButtonLayout(name), nullptr) << "'" << name << "'";
    // Every layout is listed, under a name of its own, and no key or button is bound twice.
    for (int i = 0; i < ButtonLayoutCount; ++i) {
        const ButtonLayout& layout = *ButtonLayouts[i];
        // This also proves the names unique: if two layouts shared one, the lookup could return
        // only one of them and the other would fail here.
        EXPECT_EQ(findButtonLayout(layout.name), &layout);
        // Every entry drives a slot of the control list: the state has no room for any other.
        auto expectSlot = [&](int slot, const char* label) {
            // A slot is used as an index into the controls, so one outside 0 to ControlSlotCount -
            // 1 would reach beyond them. The label in the message points to the faulty row.
            EXPECT_TRUE(slot >= 0 && slot < ControlSlotCount)
                << layout.name << ": " << label << " drives slot " << slot;
        };
        for (int k = 0; k < layout.keyCount; ++k)
            expectSlot(layout.keys[k].slot, layout.keys[k].label);
        for (int b = 0; b < layout.buttonCount; ++b)
            expectSlot(layout.buttons[b].slot, layout.buttons[b].label);
        for (int h = 0; h < layout.hatCount; ++h)
            expectSlot(layout.hats[h].slot, layout.hats[h].label);
        for (int a = 0; a < layout.axisCount; ++a)
            expectSlot(layout.axes[a].slot, layout.axes[a].label);
        // Keys and buttons are checked as separate tables, so a key symbol may equal a button
        // number without harm. Starting b at a + 1 compares each pair once and never an entry with
        // itself. The braced list compiles only while both tables have the same entry type.
        for (auto [table, count] : {std::pair{layout.keys, layout.keyCount}, std::pair{layout.buttons, layout.buttonCount}})
            for (int a = 0; a < count; ++a)
                for (int b = a + 1; b < count; ++b)
                    EXPECT_NE(table[a].code, table[b].code) << layout.name << ": " << table[a].label;
    }
}

TEST_F(ControlsTest, AnyJoysticksButtonCounts)
{
    // Button 14 is X in the console numbering and pushes; only the joystick number, 3 instead of
    // 0, is unusual here.
    pushButton(14, true, 3);
    pollControls(game.controls, *game.buttonLayout);
    EXPECT_EQ(heldSlots(), std::vector<int>{CtlPush});
}

TEST_F(ControlsTest, ReleasingOneOfTwoHoldersReleasesTheSlot)
{
    // The Left key and button 2 both drive CtlLeft in the default layout. A slot stores a state,
    // not a count of holders, so the second press leaves it at 1 and a single release brings it to
    // 0.
    pushKey(SDLK_LEFT, true);
    pushButton(2, true);
    pollControls(game.controls, *game.buttonLayout);
    EXPECT_EQ(game.controls[CtlLeft], 1);
    pushButton(2, false);
    pollControls(game.controls, *game.buttonLayout);
    EXPECT_EQ(game.controls[CtlLeft], 0) << "the key is still down, but the slot follows the last event";
}

TEST_F(ControlsTest, EventsAreAppliedInOrder)
{
    // A tap made while nobody polled leaves nothing; a release then a press leaves the control held.
    pushKey(SDLK_SPACE, true);
    pushKey(SDLK_SPACE, false);
    // Button 15 is released before it was ever pressed, which must do no harm; the press queued
    // after it decides the outcome.
    pushButton(15, false);
    pushButton(15, true);
    pollControls(game.controls, *game.buttonLayout);
    EXPECT_EQ(heldSlots(), std::vector<int>{CtlMenu});
}

TEST_F(ControlsTest, OtherEventsAreTakenAndIgnored)
{
    // One slot is set beforehand so that an event which wrongly clears slots shows up as well as
    // one which wrongly sets them.
    game.controls[CtlUp] = 1;
    std::vector<SDL_Event> others(6);
    others[0].type = SDL_QUIT;
    others[1].type = SDL_MOUSEBUTTONDOWN;
    others[1].button.button = SDL_BUTTON_LEFT;
    others[2].type = SDL_MOUSEMOTION;
    // The axis and hat events here would hold CtlLeft in the pc layout; the default gp2x layout
    // has no entries for them, so they must pass without effect.
    others[3].type = SDL_JOYAXISMOTION;
    others[3].jaxis.axis = 0;
    others[3].jaxis.value = -32768;
    others[4].type = SDL_JOYHATMOTION;
    others[4].jhat.value = SDL_HAT_LEFT;
    others[5].type = SDL_ACTIVEEVENT;
    for (SDL_Event& event : others)
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    pollControls(game.controls, *game.buttonLayout);
    EXPECT_EQ(pendingEvents(), 0) << "the queue is drained";
    EXPECT_EQ(heldSlots(), std::vector<int>{CtlUp}) << "no other event changes a slot";
}

TEST_F(ControlsTest, WaitMsWaitsAndReadsNoInput)
{
    pushKey(SDLK_SPACE, true);
    const uint32_t start = currentTicks();
    waitMs(60);
    // Subtracting unsigned ticks gives the right elapsed time even if the counter wraps around
    // between the two readings.
    EXPECT_GE(currentTicks() - start, 60u);
    EXPECT_EQ(game.controls[CtlPush], 0);
    EXPECT_EQ(pendingEvents(), 1) << "the press waits in the queue for the next poll";
    // A wait of zero must simply return.
    waitMs(0);
}

// How long waitOrSkip(game.controls, *game.buttonLayout, duration) lasts with these events queued before it starts.
uint32_t timedWaitOrSkip(uint32_t duration, const std::vector<std::pair<int32_t, bool>>& keys)
{
    // The events are queued before the clock is read, so the measured time covers the wait alone.
    for (auto [key, down] : keys)
        pushKey(key, down);
    const uint32_t start = currentTicks();
    waitOrSkip(game.controls, *game.buttonLayout, duration);
    return currentTicks() - start;
}

TEST_F(ControlsTest, WaitOrSkipIsCutShortByPushOnlyAfter500Ms)
{
    // Space held throughout: ends just after 500 ms, far short of 3000.
    uint32_t took = timedWaitOrSkip(3000, {{SDLK_SPACE, true}});
    // The lower bound is strict, and the upper one leaves a slow machine a full second of slack
    // while staying well below the 3000 ms of an uncut wait.
    EXPECT_GT(took, 500u);
    EXPECT_LT(took, 1500u);

    // A push already held when the wait begins cuts it short as well (no new press needed).
    took = timedWaitOrSkip(3000, {});
    // No event was queued for this wait: the slot is still 1 from the first one, as Space was
    // never released.
    EXPECT_GT(took, 500u);
    EXPECT_LT(took, 1500u);
    // Lets go of Space before the button is tried; a key still held would cut the next wait short
    // by itself and the button would prove nothing.
    pushKey(SDLK_SPACE, false);
    pollControls(game.controls, *game.buttonLayout);

    // The console's X button is the same push.
    pushButton(14, true);
    took = timedWaitOrSkip(3000, {});
    EXPECT_GT(took, 500u);
    EXPECT_LT(took, 1500u);
    pushButton(14, false);
    pollControls(game.controls, *game.buttonLayout);
}

TEST_F(ControlsTest, WaitOrSkipRunsItsFullTimeOtherwise)
{
    const struct {
        const char* name;
        uint32_t duration;
        std::vector<std::pair<int32_t, bool>> keys;
    } cases[] = {
        {"Return does not skip", 1200, {{SDLK_RETURN, true}}},
        {"a tap before the wait is over before it counts", 900, {{SDLK_SPACE, true}, {SDLK_SPACE, false}}},
        {"a wait of 500 ms or less is never cut short", 450, {{SDLK_SPACE, true}}},
    };
    for (const auto& c : cases) {
        const uint32_t took = timedWaitOrSkip(c.duration, c.keys);
        // The wait must last longer than its duration, not just as long: the 450 ms case has to
        // measure at least 451.
        EXPECT_GT(took, c.duration) << c.name;
        // Return and Space stay held after the first and third cases, since no release was queued.
        // Clearing the slots keeps a held control from one case out of the next, where a push
        // would end the wait early.
        game.controls.fill(0);
    }
}

TEST_F(ControlsTest, WaitOrSkipLeavesTheControlStateCurrent)
{
    // A release queued during the wait is seen by the time the wait returns.
    game.controls[CtlRight] = 1;
    pushKey(SDLK_RIGHT, false);
    // Even with a duration of 0 the wait has to poll at least once, or the queued release would
    // stay in the queue and CtlRight would still read 1.
    waitOrSkip(game.controls, *game.buttonLayout, 0);
    EXPECT_EQ(game.controls[CtlRight], 0);
    EXPECT_EQ(pendingEvents(), 0);
}

TEST_F(ControlsTest, PacedSampleIsDueOnlyAfterMoreThanTheInterval)
{
    // Notes the present tick as the last sample, so right afterwards almost no time has passed and
    // the next sample is not yet due.
    takePacedSample(game.lastInputTick);
    EXPECT_FALSE(pacedSampleDue(game.lastInputTick, PlayLoopPaceMs));
    // The tick count may lie below the interval here: the difference is taken in unsigned 32-bit arithmetic.
    game.lastInputTick = currentTicks() - 200;
    // Both checks need the play loop's and the menu's intervals to be shorter than 200 ms.
    EXPECT_TRUE(pacedSampleDue(game.lastInputTick, PlayLoopPaceMs));
    EXPECT_TRUE(pacedSampleDue(game.lastInputTick, MenuPaceMs));
    takePacedSample(game.lastInputTick);
    EXPECT_FALSE(pacedSampleDue(game.lastInputTick, MenuPaceMs));
    // The extra millisecond is needed because a sample is due only after more than the interval;
    // waiting exactly MenuPaceMs could leave it not yet due.
    waitMs(MenuPaceMs + 1);
    EXPECT_TRUE(pacedSampleDue(game.lastInputTick, MenuPaceMs));
}

}  // namespace
