// sound.h -- the soundtrack on SDL2_mixer, and the audio clock the show follows while it plays
//
// Call order: sound_init() opens a 44100 Hz output with 4 mixing channels and
// a SOUND_BUFFER_SAMPLES mixer buffer (and sets PULSE_LATENCY_MSEC in the
// process's environment first, see below). sound_load() reads
// "music/tarn_ost.mp3" whole into memory (7.7 MB; no file is read while the
// show plays) and opens it as streamed music: the mixer decodes it a buffer
// at a time, so start-up does not wait for 319 s of sound to be decoded and
// the decoded track (56 MB) never sits in memory. A missing or unreadable file
// leaves sound_music null and the show runs silently on the wall clock; a
// track shorter than the show (SHOW_SECONDS, by its length or by a file cut
// short of what its own header announces) gets one warning line naming the
// file and its length, and the show plays on. sound_play() starts the music
// at full volume and, when it really plays and nobody has pointed the clock
// elsewhere (tests, the capture tool), makes the audio clock the demo clock's
// tick source. shutdown_sound() stops the music, frees it and its bytes,
// closes the output and, when there were any, reports dropouts on standard
// error.
//
// The audio clock. After each mix the callback counts the samples handed to
// the device while the music plays and notes when (MixReport); the count is
// the music's own position at the end of what was handed over, from its start
// or from where sound_seek last put it. The position the listener hears is
// that count minus the output latency, moved on with the monotonic clock
// between callbacks, but never further than the queue lasts past the last
// callback. SDL does not say how much the device or the sound server still
// holds. With PulseAudio (or PipeWire's pulse server) sound_init() asks for a
// queue of SOUND_QUEUE_MS, deep enough to ride over a stall of the whole
// machine, and the latency is what scripts/live-sync.sh measured the server
// to keep ahead with it, SOUND_QUEUE_HEARD_MS (sound_output_queue). Taken as
// 190 ms, the sound came a median 8 ms after the picture on a quiet machine
// and 8 ms before it on a busy one; 175 ms puts both after it, where a late
// sound is the less noticed. With another driver the latency is one buffer:
// the buffer just mixed is heard after the one the device is playing.
// A frame drawn now is seen a little later (drawing, then the swap): the
// clock reads ahead by that lead (sound_set_picture_lead, measured by the main
// loop, at most AUDIO_LEAD_MAX_SECONDS), so the picture is seen with its sound.
// audio_clock_advance() turns reports into a position that never runs
// backwards and stops where the output's queue runs out after the last
// callback (when the sound stalls, show time stalls with it and catches up
// when it resumes); it steps
// over large disagreements and slews small ones away over AUDIO_SLEW_SECONDS.
// When the music has stopped for good (a track shorter than the show),
// audio_ticks() goes on with the wall clock from where the music stopped, so
// the show still plays to its end.
//
// Seeks (author mode). sound_seek() pauses the music, moves it, sets the count
// to the new position and the clock's base to it (audio_clock_rebase), then
// resumes it: the mixer counts nothing while the music is paused, so the
// first buffer mixed from the new place is the first one counted from it,
// and the clock goes on from there, backwards as well as forwards, where it
// would otherwise refuse to run back. While paused nothing is counted and the
// clock stands where the queue runs out at most.
//
// Dropouts. A device that ran dry played silence, so the mixer is called late
// by that much for good: the wall time since the first callback runs ahead of
// the samples handed over (every buffer since sound_play, music or not, so a
// pause or a seek is no dropout). A deep queue covers a late callback up to
// its slack (what it still holds when callbacks come in time: the queue less
// one buffer); dropout_note() counts each jump of more than the slack and the
// buffer's own jitter, and the silence past the slack in total.
//
// Units: positions and latencies in samples (frames of the output), times in
// nanoseconds of the monotonic clock (SDL's performance counter).
#pragma once

#include <SDL_mixer.h>
#include <cstddef>
#include <cstdint>

enum { SOUND_ERROR_SUBSYSTEM = 1, SOUND_ERROR_OUTPUT = 2 };

enum {
    SOUND_RATE = 44100,             // samples per second asked of the output
    SOUND_BUFFER_SAMPLES = 2048,    // mixer buffer: chosen by measuring dropouts under load
    SOUND_QUEUE_MS = 250,           // the sound server's queue asked for: longer than the stalls measured
    SOUND_QUEUE_HEARD_MS = 175,     // how long after the mix PulseAudio plays with that queue (live-sync.sh)
};
#include "core/frame.h"                       // SHOW_SECONDS: the soundtrack must last at least this long
constexpr double AUDIO_SLEW_SECONDS = 0.3;      // a small disagreement is gone after about this long
constexpr double AUDIO_STEP_SECONDS = 0.1;      // a larger one is stepped over (forwards only)
constexpr double AUDIO_LEAD_MAX_SECONDS = 0.1;  // the most the clock reads ahead for the picture's way

// What the mixer callback last published.
struct MixReport {
    int64_t samples;   // the music's position at the end of the samples handed to the device
    int64_t time_ns;   // monotonic time of the callback that handed the last of them
};

// The audio clock's one state record (the show's is audio_clock).
struct AudioClock {
    int rate;               // samples per second of the output
    int latency;            // samples queued ahead of the listener when the mixer runs
    int buffer;             // samples the output plays on after a callback: the most the clock runs on past it
    int lead;               // samples: how long a frame drawn now takes to reach the screen
    int64_t base;           // samples: the music's position where counting began (0, or the last seek's)
    double position;        // samples: the last position handed out; never decreases but for a rebase
    int64_t position_ns;    // when it was handed out; -1 before the first reading
    int steps;              // disagreements stepped over rather than slewed
};

struct DropoutCounter {
    int rate;
    int threshold;          // samples of lateness past the slack that count as a dropout (the buffer's jitter)
    int slack;              // samples the device still holds when a callback comes in time
    int64_t first_ns;       // time of the first callback; -1 before it
    double baseline;        // samples: the callbacks' lateness when the device is fed in time
    double lost;            // samples of silence the device played in total
    int dropouts;
};

extern Mix_Music *sound_music;    // null when loading failed
extern AudioClock audio_clock;
extern DropoutCounter dropouts;
extern bool sound_clock_active;   // the demo clock reads the audio clock

// The queue of an output opened by `driver` (SDL's name for it) with a
// `buffer`-sample mixer: with "pulseaudio", SOUND_QUEUE_MS asked and
// SOUND_QUEUE_HEARD_MS heard, never less than one buffer; one buffer of each
// with any other driver.
struct OutputQueue {
    int samples;   // the most the output holds ahead of the listener
    int latency;   // how long after the mix a sample is heard, in samples
};
OutputQueue sound_output_queue(const char *driver, int rate, int buffer);
// Returns 0 when the output is open, else a SOUND_ERROR_* code (SDL's own
// message is on standard error).
long sound_init();
void sound_load(const char *path);
void sound_play();
void shutdown_sound();

// Author mode. sound_seek() plays the soundtrack from the given show time (0
// at its start; a negative time from 0), the music finished or not, and
// re-bases the audio clock there (audio_ticks() then reads that time, in ms,
// until the music from there is heard); a time at or past the end stops it.
// Paused music stays paused. sound_pause() pauses or resumes it. Both do
// nothing without a soundtrack.
void sound_seek(double seconds);
void sound_pause(bool paused);
// True while the soundtrack is in play, paused or not: false before
// sound_play, once it has played to its end, after a seek past its end, and
// without a soundtrack. Only then does the audio clock move.
bool sound_music_playing();

// Seconds of sound in the loaded track: its decoder's length, shortened in
// proportion when the file holds fewer bytes than its header announces (an
// MP3 cut short still reports its full length from the header); 0 without a
// track.
double sound_music_seconds();
// Checks a length against the show's; prints the warning line and returns
// false when it is shorter.
bool sound_check_length(const char *path, double seconds);
// The byte count an MP3 file's first frame announces for the whole stream (its
// "Xing" or "Info" tag), or 0 when it has none. Reads at most `size` bytes.
uint32_t mp3_announced_bytes(const uint8_t *bytes, size_t size);

// The audio clock's arithmetic, apart from the device (tests feed it reports).
AudioClock audio_clock_new(int rate, int latency, int buffer);
double audio_clock_advance(AudioClock *clock, MixReport report, int64_t now_ns);
// The count now starts at `samples` (a seek): the clock reads that position
// until a report hands samples past it, then follows them from there; the
// lead and the steps stay.
void audio_clock_rebase(AudioClock *clock, int64_t samples);
DropoutCounter dropout_counter_new(int rate, int threshold, int slack);
// Called at each callback with the samples handed over before it.
void dropout_note(DropoutCounter *counter, int64_t samples_before, int64_t now_ns);

// The latest report of the running output, and the tick source built on it
// (milliseconds of the heard position).
MixReport sound_mix_report();
// How long, in ns, a frame takes from reading the clock to being on screen.
void sound_set_picture_lead(int64_t ns);
uint32_t audio_ticks();
int64_t monotonic_ns();
