// author.cpp -- author mode's clock, jumps, pause, loop, fly and preview, and its keys
#include "app/author.h"

#include <SDL.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/options.h"
#include "app/sound.h"
#include "camera/camera.h"
#include "camera/freefly.h"
#include "camera/path.h"
#include "core/clock.h"
#include "core/keys.h"
#include "timeline/seek.h"
#include "timeline/timeline.h"

AuthorState author = {};
TickSource author_wall = SDL_GetTicks;

// The recording as it was when the preview began, played as a path.
static int preview_n = -1;
static float preview_campos[MAX_RECS][3];
static float preview_camang[MAX_RECS][3];
static float preview_cam_fov[MAX_RECS];
static const CameraPath preview_path = {PATH_SPLINE, &preview_n, &preview_campos[0][0], &preview_camang[0][0],
                                        preview_cam_fov};
static int preview_slot = -1;   // the path index the preview stands in for

// CPU time of this thread, ms: the frame's critical path, whatever else the machine runs.
double author_thread_cpu_ms()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

static uint32_t read_author_ticks() { return author.clock_ticks; }

// The running clock of this turn, ms: the heard position of the music
// (audio_ticks) while the clock follows the music and it is in play, paused or
// not; otherwise the wall clock minus the time spent paused. When the source
// changes from one reading to the next (the music ran out, or a jump started
// it again) the zero point moves, so the show time goes on from the last reading.
static uint32_t running_ticks()
{
    bool music = author.music_clock && sound_music_playing();
    uint32_t ticks = music ? audio_ticks() : author_wall() - author.paused_ms;
    if (music != author.on_music) {
        clock_zero += ticks - author.clock_ticks;
        author.on_music = music;
    }
    return ticks;
}

// The clock's reading, as a float in seconds, for a tick count in ms.
static float clock_time_of(int64_t ms)
{
    return static_cast<float>(static_cast<double>(ms) * static_cast<double>(0.001f));
}

int64_t author_entry_start_ms(int entry)
{
    if (entry <= 0)
        return 0;
    // The first clock tick whose reading is past the previous entry's end.
    float end = sync_table[entry - 1].end_time;
    int64_t ms = static_cast<int64_t>(std::floor(static_cast<double>(end) * 1000.0)) - 1;
    while (!(clock_time_of(ms) > end))
        ms++;
    return ms;
}

// The entry the keys act on: the one landed on, or the one the last frame drew.
static int current_entry() { return author.entry >= 0 ? author.entry : timeline.sync_index; }

static void set_notice(bool error, const char *text)
{
    snprintf(author.notice, sizeof author.notice, "%s", text);
    author.notice_is_error = error;
    if (error)
        fprintf(stderr, "demo_dove: %s\n", text);
}

// While paused, the pause so far is taken off the clock now, so a jump can set
// the clock afresh.
static void settle_pause()
{
    if (!author.paused)
        return;
    uint32_t now = author_wall();
    author.paused_ms += now - author.paused_since;
    author.paused_since = now;
}

// Lands on tick_ms: from the saved entry start when it is that very point,
// otherwise from the start of the show along the walk. Then the music plays
// from there and the clock reads tick_ms, whichever source it runs on.
static void jump(int64_t tick_ms, int mark_entry)
{
    uint64_t t0 = SDL_GetPerformanceCounter();
    double cpu0 = author_thread_cpu_ms();
    CameraState flown = camera[0];   // a free camera stays where it was flown
    bool marked = mark_entry >= 0 && author.mark_entry == mark_entry && author.mark_tick_ms == tick_ms;
    if (!marked || !seek_restore(SEEK_MARK)) {
        seek_restore(SEEK_START);
        author.mark_entry = -1;
        if (!seek_walk(tick_ms, author.walk_fps, author.walk_preroll))
            set_notice(true, "the show ended during the walk");
        if (mark_entry >= 0) {
            seek_save(SEEK_MARK);
            author.mark_entry = mark_entry;
            author.mark_tick_ms = tick_ms;
        }
    }
    if (author.flying)
        camera[0] = flown;
    settle_pause();
    sound_seek(static_cast<double>(tick_ms) / 1000.0);   // first: the music's clock then reads tick_ms
    author.clock_ticks = running_ticks();
    if (author.paused)
        author.grab_paused_frame = true;   // the landing frame is the one shown
    clock_zero = author.clock_ticks - static_cast<uint32_t>(tick_ms);
    uint64_t t1 = SDL_GetPerformanceCounter();
    author.last_jump_ms = static_cast<double>(t1 - t0) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    author.last_jump_cpu_ms = author_thread_cpu_ms() - cpu0;
    author.jumps++;
}

void author_jump_to_entry(int entry)
{
    if (entry < 0)
        entry = 0;
    if (entry >= SYNC_ENTRY_COUNT)
        entry = SYNC_ENTRY_COUNT - 1;
    jump(author_entry_start_ms(entry), entry);
    author.entry = entry;
}

void author_jump_to_time(int64_t tick_ms)
{
    int64_t last = static_cast<int64_t>(std::floor(sync_table[SYNC_ENTRY_COUNT - 1].end_time * 1000.0)) - 1;
    if (tick_ms < 0)
        tick_ms = 0;
    if (tick_ms > last)
        tick_ms = last;
    jump(tick_ms, -1);
    author.entry = -1;   // known once the landing frame is drawn
}

void author_set_pause(bool paused)
{
    if (paused == author.paused)
        return;
    uint32_t now = author_wall();
    if (paused) {
        author.clock_ticks = running_ticks();
        author.paused_since = now;
        author.grab_paused_frame = true;   // the frame of this turn is the one that stays
    } else {
        author.paused_ms += now - author.paused_since;
    }
    author.paused = paused;
    sound_pause(paused);
}

static void hold_slot(int slot)
{
    if (slot < 0 || slot >= TIMELINE_PATH_SLOTS)
        return;
    if (author.previewing && slot == preview_slot)
        timeline_hold.paths[slot] = &preview_path;
    else
        timeline_hold.paths[slot] = author_plan_path(slot);
}

void author_set_fly(bool on)
{
    if (on && author.previewing)
        author_set_preview(false);
    author.flying = on;
    timeline_hold.camera_free = on;
}

void author_set_preview(bool on)
{
    int old_slot = preview_slot;
    if (on) {
        if (recorder.num_recs < 0) {
            set_notice(true, "R: nothing recorded yet, no preview");
            return;
        }
        if (author.flying)
            author_set_fly(false);
        preview_n = recorder.num_recs;
        memcpy(preview_campos, recorder.rec_campos, sizeof preview_campos);
        memcpy(preview_camang, recorder.rec_camang, sizeof preview_camang);
        memcpy(preview_cam_fov, recorder.rec_cam_fov, sizeof preview_cam_fov);
        preview_slot = sync_table[current_entry()].path_index & 0xFF;
        author.previewing = true;
        hold_slot(old_slot);
        hold_slot(preview_slot);
        author_jump_to_entry(current_entry());
        char text[96];
        snprintf(text, sizeof text, "preview: %d samples as path %02d", preview_n + 1, preview_slot);
        set_notice(false, text);
    } else {
        author.previewing = false;
        preview_slot = -1;
        hold_slot(old_slot);
    }
}

void author_keys()
{
    if (key_pressed(VK_KEY_P))
        author_set_pause(!author.paused);
    if (key_pressed(VK_NEXT))
        author_jump_to_entry(current_entry() + 1);
    if (key_pressed(VK_PRIOR))
        author_jump_to_entry(current_entry() - 1);
    if (!author.flying && key_pressed(VK_KEY_L))
        author.looping = !author.looping;
    if (key_pressed(VK_KEY_F))
        author_set_fly(!author.flying);
    if (key_pressed(VK_KEY_R))
        author_set_preview(!author.previewing);
    if (key_pressed(VK_KEY_W))
        author_write_plan(sync_table[current_entry()].path_index & 0xFF);
    if (key_pressed(VK_KEY_H))
        author.help = !author.help;
    if (key_pressed(VK_TAB))
        author.overlay = !author.overlay;
}

void author_start(const ShowOptions &options)
{
    author.on = true;
    author.looping = true;
    author.overlay = true;
    if (author.walk_fps <= 0.0)
        author.walk_fps = 30.0;
    if (author.walk_preroll <= 0.0)
        author.walk_preroll = 0.5;
    author.mark_entry = -1;
    author.entry = -1;
    if (author.source_dir[0] == '\0')
        snprintf(author.source_dir, sizeof author.source_dir, "%s", author_default_source_dir());
    author_plans_start();
    author_overlay_start();

    // Nothing has been drawn and the clock has just started: a full run's start.
    // (A second start in one process goes back to the state the first one saved.)
    if (seek.saved[SEEK_START]) {
        seek_restore(SEEK_START);
    } else {
        seek.last_tick_ms = -1;
        seek_save(SEEK_START);
    }
    // The clock follows the music exactly when the show's did: the soundtrack
    // plays and nobody pointed the clock elsewhere (tests, the capture tool).
    author.music_clock = sound_clock_active;
    author.on_music = author.music_clock && sound_music_playing();
    tick_source = read_author_ticks;
    timeline_hold.restart_by_author = true;

    if (options.author_at >= 0.0f)
        author_jump_to_time(llround(static_cast<double>(options.author_at) * 1000.0));
    else
        author_jump_to_entry(options.author_entry >= 0 ? options.author_entry : 0);
    fprintf(stderr, "demo_dove: author mode from %.3f s (landed in %.0f ms, %.0f ms of CPU, %d frames walked);"
            " H for the keys\n", static_cast<double>(author.clock_ticks - clock_zero) / 1000.0,
            author.last_jump_ms, author.last_jump_cpu_ms, seek.walk_frames);
}

void author_stop()
{
    if (author.paused)
        author_set_pause(false);
    if (author.previewing)
        author_set_preview(false);
    author_set_fly(false);
    timeline_hold = {};
    uint32_t show_ms = author.clock_ticks - clock_zero;
    if (author.music_clock && sound_music_playing()) {
        tick_source = audio_ticks;
        clock_zero = audio_ticks() - show_ms;
    } else {
        tick_source = author_wall;
        clock_zero = author_wall() - show_ms;
    }
    author.on = false;
}

bool author_before_frame()
{
    author_keys();
    uint32_t now = author_wall();
    author_poll_plans(now);
    if (author.paused)
        return author.grab_paused_frame;   // the frame of the pausing turn is still drawn

    author.clock_ticks = running_ticks();
    float time = static_cast<float>(clock_seconds());
    bool ended = author.entry >= 0 && time > sync_table[author.entry].end_time;
    if (timeline_hold.restart_asked || ((author.looping || author.previewing) && ended)) {
        timeline_hold.restart_asked = false;
        author_jump_to_entry(current_entry());
    }
    return true;
}
