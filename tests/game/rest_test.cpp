// Resting: the library's rest on the simulated clock, the tick arithmetic of due times, and
// the two waits resting until their next due time instead of spinning.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/game_fixture.h"
#include "game/game_state.h"
#include "input/clock.h"
#include "input/controls.h"
#include "input/rest.h"

namespace {

void pushKey(int32_t key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(key);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

int pendingEvents() { return SDL_PeepEvents(nullptr, 256, SDL_PEEKEVENT, SDL_ALLEVENTS); }

class RestTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        SDL_Event drained;
        while (SDL_PollEvent(&drained)) {
        }
    }
    void TearDown() override
    {
        SDL_Event drained;
        while (SDL_PollEvent(&drained)) {
        }
        ScreenTest::TearDown();
    }
};

TEST(TickArithmetic, DueTicksCompareAcrossTheWrap)
{
    const struct {
        uint32_t now, due;
        bool reached;
    } cases[] = {
        {1000, 1000, true},
        {1001, 1000, true},
        {999, 1000, false},
        {0xfffffff0u, 0x10u, false},  // due just after the wrap
        {0x10u, 0xfffffff0u, true},   // due just before it
        {0x5u, 0x5u + 0x7fffffffu, false},  // the farthest a rest until input looks ahead
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tickReached(c.now, c.due), c.reached) << std::hex << c.now << " " << c.due;
        const uint32_t earlier = c.reached ? c.due : c.now;
        if (c.now != c.due) {
            EXPECT_EQ(earlierTick(c.now, c.due), earlier) << std::hex << c.now << " " << c.due;
            EXPECT_EQ(earlierTick(c.due, c.now), earlier) << std::hex << c.now << " " << c.due;
        }
    }
}

// A clock that starts just before the wrap and moves a millisecond with each read.
uint32_t wrappingNow = 0;
uint32_t wrappingTicks() { return ++wrappingNow; }

TEST_F(RestTest, LibraryRestReturnsAtTheDueTick)
{
    useRest(nullptr);
    for (const uint32_t start : {1000000u, 0xfffffff0u}) {
        wrappingNow = start;
        useTickSource(wrappingTicks);
        const uint32_t due = currentTicks() + 12;
        restUntil(due);
        EXPECT_TRUE(tickReached(currentTicks(), due)) << "from " << std::hex << start;
        sleepUntil(due + 4);
        EXPECT_TRUE(tickReached(currentTicks(), due + 4)) << "from " << std::hex << start;
        // A tick already past: back at once.
        restUntil(due - 100);
        sleepUntil(due - 100);
    }
}

TEST_F(RestTest, LibraryRestWakesForAWaitingEventAndLeavesItQueued)
{
    useRest(nullptr);
    pushKey(SDLK_SPACE, true);
    restUntil(currentTicks() + 3600000);
    restUntilInput();
    EXPECT_EQ(pendingEvents(), 1) << "the rest took the press from the queue";
    EXPECT_EQ(game.controls[CtlPush], 0);
}

TEST_F(RestTest, LibrarySleepIgnoresAWaitingEvent)
{
    useRest(nullptr);
    pushKey(SDLK_SPACE, true);
    const uint32_t due = currentTicks() + 8;
    sleepUntil(due);
    EXPECT_TRUE(tickReached(currentTicks(), due));
    EXPECT_EQ(pendingEvents(), 1);
}

// The waits rest until their next due time: once when nothing can end them early, and they
// never wake on input when they read none.
TEST_F(RestTest, WaitMsSleepsOnceThroughQueuedInput)
{
    useRest(sleepingRest);
    pushKey(SDLK_SPACE, true);
    const uint32_t start = currentTicks();
    waitMs(500);
    EXPECT_GE(currentTicks() - start, 500u);
    ASSERT_EQ(restsTaken().size(), 1u) << "waitMs spun or woke for the queued press";
    EXPECT_FALSE(restsTaken()[0].wakeOnInput);
    EXPECT_EQ(pendingEvents(), 1);
}

TEST_F(RestTest, WaitOrSkipRestsUntilItsEndOrUntilAHeldPushMaySkip)
{
    useRest(sleepingRest);
    const struct {
        const char* name;
        uint32_t duration;
        bool pushHeld;
        uint32_t firstRest;  // how far ahead the first rest is due
    } cases[] = {
        {"nothing held: until the end", 3000, false, 3001},
        {"push held: until it may skip", 3000, true, SkipGraceMs + 1},
        {"push held on a short wait: until the end", 400, true, 401},
    };
    for (const auto& c : cases) {
        game.controls.fill(0);
        game.controls[CtlPush] = c.pushHeld ? 1 : 0;
        const size_t before = restsTaken().size();
        const uint32_t start = currentTicks();
        waitOrSkip(game.controls, *game.buttonLayout, c.duration);
        EXPECT_GT(currentTicks() - start, c.pushHeld ? std::min(c.duration, SkipGraceMs) : c.duration) << c.name;
        ASSERT_EQ(restsTaken().size(), before + 1) << c.name << ": the wait spun";
        const RestTaken& rest = restsTaken()[before];
        EXPECT_TRUE(rest.wakeOnInput) << c.name;
        // The first rest is due a tick or two after the wait read its start.
        const uint32_t ahead = rest.dueTick - start;
        EXPECT_GE(ahead, c.firstRest) << c.name;
        EXPECT_LE(ahead, c.firstRest + 2) << c.name;
    }
}

TEST_F(RestTest, WaitOrSkipWakesForAPressAndIsSkippedByIt)
{
    // Space is pressed 800 ms into a title plate's wait: the wait wakes for it at once and,
    // past its first 500 ms, ends there.
    useRest(sleepingRest);
    const uint32_t start = currentTicks();
    atSimulatedTick(start + 800, [] { pushKey(SDLK_SPACE, true); });
    waitOrSkip(game.controls, *game.buttonLayout, 3000);
    const uint32_t took = currentTicks() - start;
    EXPECT_GE(took, 800u);
    EXPECT_LT(took, 850u) << "the wait did not end at the press";
    EXPECT_EQ(game.controls[CtlPush], 1);
    pushKey(SDLK_SPACE, false);
}

}  // namespace
