// test_main_loop.cpp -- events before frames, Escape, and a quit request made during start-up
#include <gtest/gtest.h>

#include <SDL.h>
#include <csignal>
#include <unistd.h>

#include "app/display.h"
#include "camera/freefly.h"
#include "core/keys.h"
#include "app/main_loop.h"
#include "core/platform.h"
#include "support/gl_env.h"
#include "support/script.h"
#include "core/clock.h"
#include "timeline/timeline.h"

namespace {

// Zeroes the whole event first, so the repeat flag and other fields stay 0. The event then goes
// onto SDL's queue, which main_loop drains before it draws.
void push_key(SDL_EventType type, SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    SDL_Event event = {};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

// Snapshot a scene call takes: how many events the loop had handled so far, and the table's
// current entries for A and B.
struct FrameSeen {
    int events_before;
    uint32_t key_a, key_b;
};
// Only four snapshots fit, but frames_seen keeps counting every scene call. Tests therefore check
// frames_seen before they read seen.
FrameSeen seen[4];
int frames_seen = 0;

// Records what the first frame sees, then presses Escape.
void recording_scene()
{
    // The guard keeps writes inside seen's four slots; frames_seen is still incremented on every
    // call.
    if (frames_seen < 4)
        seen[frames_seen] = {loop_state.events, key_table['A'], key_table['B']};
    frames_seen++;
    // Pushed on every call. As QueuedEventsAreAllHandledBeforeTheFirstFrame shows, the turn that
    // handles it swaps no new frame, so a run ends after one drawn frame.
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
}

class MainLoop : public ::testing::Test {
protected:
    TestScript script;
    void SetUp() override
    {
        gl_context_open();
        display_window = gl_test_window();
        // Drops events left on SDL's queue by earlier tests, so each test's main_loop sees only
        // the events it pushed itself.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (uint32_t &key : key_table)
            key = 0;
        for (uint32_t &key : key_presses)
            key = 0;
        loop_state = {};
        timeline = {};
        frames_seen = 0;
        set_virtual_ticks(0);
        clock_start();
        // Each test starts with the first script entry drawing through recording_scene. A test may
        // swap in another scene after SetUp.
        script.entries[0].scene = recording_scene;
    }
    // Clears the shared window pointer so it is not left set on the test window for later tests.
    void TearDown() override { display_window = nullptr; }
};

// Queues A down, B down, A up. The single frame sees all three handled, with A already released
// (0) and B still held (1).
TEST_F(MainLoop, QueuedEventsAreAllHandledBeforeTheFirstFrame)
{
    push_key(SDL_KEYDOWN, SDLK_a);
    push_key(SDL_KEYDOWN, SDLK_b);
    push_key(SDL_KEYUP, SDLK_a);
    EXPECT_EQ(main_loop(), 0);
    ASSERT_EQ(frames_seen, 1);
    EXPECT_EQ(seen[0].events_before, 3);
    EXPECT_EQ(seen[0].key_a, 0u);
    EXPECT_EQ(seen[0].key_b, 1u);
    EXPECT_EQ(loop_state.swaps, 1);
    EXPECT_EQ(loop_state.frames, 1) << "the turn that finds Escape held draws nothing";
}

// Escape is queued ahead of B, yet both are handled (events 2, B held). The loop stops only after
// the batch, with no swap or frame.
TEST_F(MainLoop, EscapeEndsTheLoopAtTheNextEmptyTurnWithoutDrawing)
{
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    push_key(SDL_KEYDOWN, SDLK_b);
    EXPECT_EQ(main_loop(), 0);
    EXPECT_EQ(loop_state.events, 2);
    EXPECT_EQ(loop_state.swaps, 0);
    EXPECT_EQ(loop_state.frames, 0);
    EXPECT_EQ(key_table['B'], 1u);
}

// The release leaves Escape at 0 in the table, yet the loop still ends without a frame. The exit
// therefore does not rest on the table's state after the batch alone.
TEST_F(MainLoop, APressAndItsReleaseInOneBatchStillEndTheShow)
{
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    push_key(SDL_KEYUP, SDLK_ESCAPE);
    EXPECT_EQ(main_loop(), 0);
    EXPECT_EQ(loop_state.events, 2);
    EXPECT_EQ(loop_state.frames, 0);
    EXPECT_EQ(key_table[VK_ESCAPE], 0u);
}

// Ends the show in its third frame; counts the recorder's samples on the way.
int samples_seen[3];
// Stores num_recs + 1 for each of the first three calls and pushes Escape on the third. The
// expected value 1 means num_recs was still 0 at every frame.
void three_frame_scene()
{
    if (frames_seen < 3)
        samples_seen[frames_seen] = recorder.num_recs + 1;
    if (++frames_seen == 3)
        push_key(SDL_KEYDOWN, SDLK_ESCAPE);
}

TEST_F(MainLoop, ATapBetweenTwoFramesRecordsExactlyOneSample)
{
    script.entries[0].scene = three_frame_scene;
    // Reset before and after the run, so no other test starts with this test's recorder state.
    recorder = Recorder{};
    push_key(SDL_KEYDOWN, SDLK_RETURN);
    push_key(SDL_KEYUP, SDLK_RETURN);
    EXPECT_EQ(main_loop(), 0);
    ASSERT_EQ(frames_seen, 3);
    for (int frame = 0; frame < 3; frame++)
        EXPECT_EQ(samples_seen[frame], 1) << "after frame " << frame;
    EXPECT_EQ(key_presses[VK_RETURN], 0u);
    recorder = Recorder{};
}

// The quit code 1 comes back from main_loop. The B queued behind it does not get a frame drawn or
// swapped.
TEST_F(MainLoop, AQuitRequestFromStartUpEndsTheLoopBeforeTheFirstSwap)
{
    post_quit_message(1);                 // as a failed texture file does during start-up
    push_key(SDL_KEYDOWN, SDLK_b);        // an event that arrives behind it
    EXPECT_EQ(main_loop(), 1);
    EXPECT_EQ(loop_state.swaps, 0);
    EXPECT_EQ(loop_state.frames, 0);
}

// A is handled before the quit request (events 1, A held), so queue order is kept up to the quit.
TEST_F(MainLoop, EventsQueuedBeforeTheQuitRequestAreHandledFirst)
{
    push_key(SDL_KEYDOWN, SDLK_a);
    post_quit_message(7);
    EXPECT_EQ(main_loop(), 7) << "the quit request's code is the exit code";
    EXPECT_EQ(loop_state.events, 1);
    EXPECT_EQ(key_table['A'], 1u);
}

TEST_F(MainLoop, AWindowEventHasTheBarsClearedAgain)
{
    // Zeroed first so the reset to PRESENT_BAR_CLEARS can only come from the exposed event. It is
    // zeroed again at the end for later tests.
    presenting.bar_clears_left = 0;
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&event);
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_EQ(main_loop(), 0);
    EXPECT_EQ(presenting.bar_clears_left, PRESENT_BAR_CLEARS);
    presenting.bar_clears_left = 0;
}

// A desktop close with no Escape held still ends the run with 0 and no frame drawn.
TEST_F(MainLoop, ACloseRequestFromTheDesktopEndsTheShow)
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    EXPECT_EQ(main_loop(), 0);
    EXPECT_EQ(loop_state.frames, 0);
}

TEST(Keys, SystemKeysNeverReachTheTable)
{
    gl_context_open();
    for (uint32_t &key : key_table)
        key = 0;
    for (uint32_t &key : key_presses)
        key = 0;
    const struct { SDL_Keycode key; Uint16 mod; int vk; uint32_t expected; } cases[] = {
        {SDLK_RETURN, KMOD_NONE, VK_RETURN, 1},
        {SDLK_KP_8, KMOD_NONE, 104, 1},
        {SDLK_KP_0, KMOD_NONE, 96, 1},
        {SDLK_s, KMOD_NONE, 'S', 1},
        {SDLK_LSHIFT, KMOD_LSHIFT, VK_SHIFT, 1},
        {SDLK_INSERT, KMOD_NONE, VK_INSERT, 1},
        {SDLK_F10, KMOD_NONE, 121, 0},      // F10 is a system key
        {SDLK_u, KMOD_LALT, 'U', 0},        // anything pressed with Alt
    };
    // Each case is a press then a release through window_proc. Ordinary keys set both key_table
    // and key_presses to 1; F10 and Alt combinations set neither. A release always leaves the
    // table at 0.
    for (const auto &c : cases) {
        SDL_Event event = {};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = c.key;
        event.key.keysym.mod = c.mod;
        window_proc(event);
        EXPECT_EQ(key_table[c.vk], c.expected) << "key " << SDL_GetKeyName(c.key);
        EXPECT_EQ(key_presses[c.vk], c.expected) << "key " << SDL_GetKeyName(c.key);
        event.type = SDL_KEYUP;
        window_proc(event);
        EXPECT_EQ(key_table[c.vk], 0u);
    }
}

TEST(Keys, APressWaitsUntilTakenOrUntilAFrameAfterItsRelease)
{
    for (uint32_t &key : key_presses)
        key = 0;
    // A press released before any frame stays in key_presses until key_pressed takes it once.
    // After keys_frame_done it is dropped if the key is up, and kept if the key is still held.
    key_event('P', true);
    key_event('P', false);
    EXPECT_EQ(key_table['P'], 0u);
    EXPECT_TRUE(key_pressed('P')) << "released before any frame: still there";
    EXPECT_FALSE(key_pressed('P')) << "taken once";

    key_event('P', true);
    key_event('P', false);
    keys_frame_done();
    EXPECT_FALSE(key_pressed('P')) << "a frame passed after the release: dropped";

    key_event('P', true);
    key_event('P', true);   // auto-repeat before anyone took the first
    keys_frame_done();
    EXPECT_TRUE(key_pressed('P')) << "held: kept over the frame";
    EXPECT_FALSE(key_pressed('P')) << "two messages untaken make one press";
    key_event('P', false);
}

TEST(Keys, F11AndAltEnterAreTheFullscreenToggleOnly)
{
    struct { SDL_EventType type; SDL_Keycode key; Uint16 mod; Uint8 repeat; bool toggle, press; } cases[] = {
        {SDL_KEYDOWN, SDLK_F11,      KMOD_NONE,   0, true,  true},
        {SDL_KEYDOWN, SDLK_F11,      KMOD_NONE,   1, true,  false},   // auto-repeat toggles once
        {SDL_KEYUP,   SDLK_F11,      KMOD_NONE,   0, true,  false},   // its release is swallowed too
        {SDL_KEYDOWN, SDLK_F11,      KMOD_LSHIFT, 0, true,  true},
        {SDL_KEYDOWN, SDLK_RETURN,   KMOD_LALT,   0, true,  true},
        {SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT,   0, true,  true},
        {SDL_KEYDOWN, SDLK_RETURN,   KMOD_NONE,   0, false, false},   // the recorder's key
        {SDL_KEYUP,   SDLK_RETURN,   KMOD_LALT,   0, false, false},   // releasing Enter always clears it
        {SDL_KEYDOWN, SDLK_F12,      KMOD_NONE,   0, false, false},
        {SDL_KEYDOWN, SDLK_F10,      KMOD_NONE,   0, false, false},
    };
    for (const auto &c : cases) {
        SDL_Event event = {};
        event.type = c.type;
        event.key.keysym.sym = c.key;
        event.key.keysym.mod = c.mod;
        event.key.repeat = c.repeat;
        // press starts at the opposite of the expected value, so a case fails if
        // is_fullscreen_toggle leaves it unwritten.
        bool press = !c.press;
        EXPECT_EQ(is_fullscreen_toggle(event, &press), c.toggle) << SDL_GetKeyName(c.key) << " mod " << c.mod;
        EXPECT_EQ(press, c.press) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    }
}

TEST_F(MainLoop, TheFullscreenKeysToggleTheWindowAndNeverReachTheTable)
{
    Uint32 before = SDL_GetWindowFlags(display_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    push_key(SDL_KEYDOWN, SDLK_F11);
    push_key(SDL_KEYUP, SDLK_F11);
    Uint32 after_f11 = 0;
    EXPECT_EQ(main_loop(), 0);   // the recording scene presses Escape in the first frame
    after_f11 = SDL_GetWindowFlags(display_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    EXPECT_NE(after_f11, before) << "F11 toggled fullscreen";
    EXPECT_EQ(key_table[VK_F1 + 10], 0u);

    // The first run's Escape press had no release, so Escape is still held. Clearing it lets the
    // second run handle Alt+Enter instead of stopping at once.
    key_table[VK_ESCAPE] = 0;
    push_key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    EXPECT_EQ(main_loop(), 0);
    EXPECT_EQ(SDL_GetWindowFlags(display_window) & SDL_WINDOW_FULLSCREEN_DESKTOP, before) << "Alt+Enter toggled back";
    EXPECT_EQ(key_table[VK_RETURN], 0u);
    SDL_ShowCursor(SDL_ENABLE);
}

TEST_F(MainLoop, AQuitSignalEndsTheLoopWithItsStatus)
{
    push_key(SDL_KEYDOWN, SDLK_a);
    // Set before the loop starts, so the loop returns 128 plus the signal number, 129 where SIGHUP
    // is 1. It is cleared straight after so later tests run unaffected.
    quit_signal = SIGHUP;
    int status = main_loop();
    quit_signal = 0;
    EXPECT_EQ(status, 128 + SIGHUP);
    EXPECT_EQ(loop_state.frames, 0);
}

// A box that stays up until the test lets it go, like one nobody clicks.
SDL_atomic_t box_release;
SDL_atomic_t box_shown;
// Sets box_shown, then sleeps in 10 ms steps until the test sets box_release. show_message_box
// returns while this runner is still waiting.
int box_nobody_clicks(uint32_t, const char *, const char *)
{
    SDL_AtomicSet(&box_shown, 1);
    while (SDL_AtomicGet(&box_release) == 0)
        SDL_Delay(10);
    return 0;
}

TEST(MessageBox, AQuitSignalEndsTheWaitForABoxNobodyCloses)
{
    SDL_AtomicSet(&box_release, 0);
    SDL_AtomicSet(&box_shown, 0);
    quit_signal = 0;
    install_quit_signals();
    message_box_runner = box_nobody_clicks;
    // The sender waits until the box is shown, then 200 ms more, then sends SIGTERM to this
    // process. The measured wait must fall between 200 and 3000 ms.
    SDL_Thread *sender = SDL_CreateThread(
        [](void *) -> int {
            while (SDL_AtomicGet(&box_shown) == 0)
                SDL_Delay(5);
            SDL_Delay(200);
            kill(getpid(), SIGTERM);
            return 0;
        },
        "signal sender", nullptr);
    Uint32 start = SDL_GetTicks();
    show_message_box("textures/tex5.bmp", "Error", MESSAGE_ICON_ERROR);
    Uint32 waited = SDL_GetTicks() - start;
    SDL_WaitThread(sender, nullptr);
    EXPECT_EQ(quit_signal, SIGTERM);
    EXPECT_GE(waited, 200u) << "the box was waited for";
    EXPECT_LT(waited, 3000u) << "until the signal came";
    EXPECT_STREQ(last_message_box.text, "textures/tex5.bmp");
    // Lets the still-waiting runner leave its loop. The 50 ms pause gives it time to end before
    // SIGTERM goes back to its default handler.
    SDL_AtomicSet(&box_release, 1);   // the box thread ends on its own
    SDL_Delay(50);
    quit_signal = 0;
    signal(SIGTERM, SIG_DFL);
}

} // namespace
