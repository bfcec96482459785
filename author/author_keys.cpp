// author_keys.cpp -- author mode's turn before each frame: its keys (once per key press), the plans' poll, the loop
#include "author/author.h"

#include "core/clock.h"
#include "core/keys.h"
#include "timeline/timeline.h"

// Keys act in this order, each once per press. L is tested only while not flying, so key_pressed
// never takes the press and the free-fly camera still sees it.
void author_keys()
{
    if (key_pressed(VK_KEY_P))
        author_set_pause(!author.paused);
    if (key_pressed(VK_NEXT))
        author_jump_to_entry(author_current_entry() + 1);
    if (key_pressed(VK_PRIOR))
        author_jump_to_entry(author_current_entry() - 1);
    if (!author.flying && key_pressed(VK_KEY_L))
        author.looping = !author.looping;
    if (key_pressed(VK_KEY_F))
        author_set_fly(!author.flying);
    if (key_pressed(VK_KEY_R))
        author_set_preview(!author.previewing);
    // The plan slot is the low byte of the current entry's path_index, the same number the overlay
    // shows as its path.
    if (key_pressed(VK_KEY_W))
        author_write_plan(sync_table[author_current_entry()].path_index & 0xFF);
    if (key_pressed(VK_KEY_H))
        author.help = !author.help;
    if (key_pressed(VK_TAB))
        author.overlay = !author.overlay;
}

bool author_before_frame()
{
    author_keys();
    uint32_t now = author_wall();
    author_poll_plans(now);
    // The pausing turn still returns true once, because grab_paused_frame is set, so that frame
    // can be grabbed. Later paused turns return false and skip author_clock_turn, so the clock
    // stands still.
    if (author.paused)
        return author.grab_paused_frame;   // the frame of the pausing turn is still drawn

    author_clock_turn();
    float time = static_cast<float>(clock_seconds());
    // Ended needs a drawn frame (entry >= 0). For example, an entry ending at 12.0 s with the
    // clock at 12.03 s is ended, and while looping or previewing it lands again at that entry's
    // start.
    bool ended = author.entry >= 0 && time > sync_table[author.entry].end_time;
    if (timeline_hold.restart_asked || ((author.looping || author.previewing) && ended)) {
        // The request is cleared before the jump, so one Space press makes one landing.
        timeline_hold.restart_asked = false;
        author_jump_to_entry(author_current_entry());
    }
    return true;
}
