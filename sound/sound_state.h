// sound_state.h -- the sound's one state record, for the sound's own files and the tests that watch it
//
// Global on purpose, as every module's state: there is one soundtrack and one
// output. Two threads touch it: the main thread (init, load, play, seek,
// pause, the clock) and the sound's thread (decode, write, report). `lock`
// guards the music, the count and the pause between them; the report is
// published without it (sound_mix_report never waits for the sound's thread).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <pthread.h>

#include "sound/audio_clock.h"
#include "sound/dropouts.h"
#include "sound/music.h"
#include "sound/output.h"
#include "core/frame.h"   // SHOW_SECONDS: the soundtrack must last at least this long

enum { SOUND_LATENCY_LOG_SIZE = 8192 };   // reports kept for DEMO_DOVE_SOUND_LOG: over 6 minutes

// One report's latency, as the output gave it (-1: it said nothing).
struct LatencyEntry {
    float seconds;      // since sound_play
    float latency_ms;
};

struct SoundState {
    Output output;
    Music music;
    uint8_t *bytes;                 // the soundtrack file, read whole; null without one
    size_t size;
    pthread_t thread;               // the sound's thread: decodes and writes a block at a time
    bool thread_started;            // (a process that exits without shutdown_sound just ends it)
    std::atomic<bool> stopping;     // asks the thread to end
    std::atomic<bool> running;      // the music is in play (paused or not)

    std::mutex lock;
    bool started;                   // sound_play ran: blocks count towards the dropouts
    bool paused;
    int64_t count;                  // the music's position at the end of the samples handed over
    uint32_t generation;            // moves at every seek: a block decoded before it is not counted
    int64_t device_samples;         // every sample handed over since sound_play, music or not
    int64_t started_ns;             // when sound_play ran
    int held;                       // samples the output held after the latest block, as it reported (-1: it did not say)
    DropoutCounter dropouts;
    LatencyEntry latencies[SOUND_LATENCY_LOG_SIZE];
    int latency_count;
    bool lost;                      // the output failed while playing
    char lost_reason[OUTPUT_REASON_SIZE];
    double lost_at;                 // s since sound_play

    // The published report (a sequence lock: the sound's thread writes under
    // `lock`, the main thread reads and retries when it raced a write).
    std::atomic<uint32_t> report_sequence;
    std::atomic<int64_t> report_samples, report_time_ns;
    std::atomic<int> report_latency;

    // The main thread's.
    AudioClock clock;
    int64_t stopped_ns;             // when audio_ticks first saw the music stopped; -1 while it plays
    double stopped_at;              // samples: the clock's position then
};

extern SoundState sound_state;

// The latest report of the running output.
MixReport sound_mix_report();
// True while a soundtrack is loaded.
bool sound_loaded();
// Seconds of sound in the loaded track (the decoder's count of what the file
// really holds); 0 without one.
double sound_music_seconds();
// Checks a length against the show's; prints the warning line and returns
// false when it is shorter.
bool sound_check_length(const char *path, double seconds);
