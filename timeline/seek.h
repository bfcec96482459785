// seek.h -- getting the show to a time: the walk there, and the saved states it starts from
//
// The frame driver leaves at most one entry per frame, and much of what a
// frame draws depends on the frames before it (carried.h). The only way to a
// time is therefore to run the show there, and the only way back is to a
// saved state.
//
// The walk. seek_walk(shot_ms, fps, preroll) runs the show from the last frame
// it ran (seek.last_tick_ms) up to, not including, shot_ms, at fps frames per
// second on the frame grid of the shot (shot - j / fps for j = ..., 2, 1).
// Frames more than `preroll` seconds before the shot go through the real
// run_frame and the real scenes inside a 1x1 scissor box, so they fill almost
// no pixels yet leave everything a frame carries exactly where a full run at
// that frame rate leaves it (scenes may leave out pure pixel work in them, see
// scene_pixels_unseen); the last `preroll` seconds are drawn in full (into the
// back buffer, which the caller then draws over). While a walk frame runs,
// the clock reads the frame's time; the clock's tick source is given back
// afterwards. The capture tool's lead-in and author mode's jumps both walk.
//
// Saved states. seek_save(SEEK_START) right after start-up (nothing drawn,
// clock at 0) keeps the state a full run begins with; seek_restore(SEEK_START)
// puts all of it back: the CarriedState record, and GL's own state kept on
// GL's stacks (the attribute stacks, and the projection and modelview matrix
// stacks, which also keep how GL built each matrix: a matrix loaded by value
// is inverted by other arithmetic than one built by rotations and
// translations, and the chrome's sphere map would come out a level apart).
// Nothing else may therefore leave a push open across frames. SEEK_MARK is a
// second slot above the start, for a point that is returned to often (author
// mode's loop start); restoring the start drops the mark.
//
// Failures: seek_save returns false, nothing changed, when the slot cannot be
// taken: the start is already kept, the mark is asked for without a start or
// while one is kept (restore the start first), or GL's projection stack has
// no room for one level more and one above it (author mode's overlay pushes
// one; Mesa's stacks are 32 deep). seek_restore returns false,
// nothing changed, for a slot that holds nothing. seek_walk returns false when
// the show's end passed during the walk (run_frame then posted its quit
// request, as a full run would).
#pragma once

#include <cstdint>

enum SeekSlot { SEEK_START = 0, SEEK_MARK = 1 };

struct SeekState {
    int64_t last_tick_ms;   // clock time of the last frame run, ms after zero; -1 before the first
    uint32_t walk_ticks;    // what the clock reads during a walk frame
    bool saved[2];          // which slots hold a state
    int64_t saved_tick_ms[2];   // last_tick_ms of each saved state
    int walk_frames;        // frames run by the last walk
};
extern SeekState seek;

// Runs one frame at tick_ms (ms after the clock's zero): run_frame inside a
// 1x1 scissor box unless scenes_on. Returns false when it posted the quit request.
bool seek_walk_frame(int64_t tick_ms, bool scenes_on);
bool seek_walk(int64_t shot_ms, double fps, double preroll);

bool seek_save(SeekSlot slot);
bool seek_restore(SeekSlot slot);
