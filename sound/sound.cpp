// sound.cpp -- the soundtrack: the sound's thread, its reports, the clock they drive, seeks and pauses
#include "sound/sound.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/clock.h"
#include "sound/sound_state.h"

constexpr double AUDIO_LEAD_MAX_SECONDS = 0.1;   // the most the clock reads ahead for the picture's way

SoundState sound_state;
bool sound_clock_active = false;

// --- the report ---

// Called with sound_state.lock held: writers never race each other.
static void publish_report(int64_t samples, int64_t time_ns, int latency)
{
    SoundState &s = sound_state;
    uint32_t sequence = s.report_sequence.load(std::memory_order_relaxed);
    s.report_sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    s.report_samples.store(samples, std::memory_order_relaxed);
    s.report_time_ns.store(time_ns, std::memory_order_relaxed);
    s.report_latency.store(latency, std::memory_order_relaxed);
    s.report_sequence.store(sequence + 2, std::memory_order_release);
}

MixReport sound_mix_report()
{
    SoundState &s = sound_state;
    for (;;) {
        uint32_t before = s.report_sequence.load(std::memory_order_acquire);
        MixReport report = {s.report_samples.load(std::memory_order_relaxed),
                            s.report_time_ns.load(std::memory_order_relaxed),
                            s.report_latency.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        uint32_t after = s.report_sequence.load(std::memory_order_relaxed);
        if (before == after && (before & 1) == 0)
            return report;
    }
}

// --- the sound's thread ---

// Decodes the next block (silence while paused, before the music and after
// it), hands it to the output, which blocks until it has room, then reports
// where the music is and the latency the output gives for it right then.
static void *sound_thread(void *)
{
    SoundState &s = sound_state;
    static int16_t block[OUTPUT_BLOCK * 2];   // this thread's alone
    while (!s.stopping.load()) {
        int frames = 0;
        uint32_t generation;
        int64_t count_after;
        {
            std::lock_guard<std::mutex> hold(s.lock);
            if (s.started)
                dropout_note(&s.dropouts, s.device_samples, monotonic_ns());
            s.device_samples += OUTPUT_BLOCK;
            if (s.running.load() && !s.paused) {
                frames = music_read(&s.music, block, OUTPUT_BLOCK);
                if (frames < OUTPUT_BLOCK)
                    s.running.store(false);   // the end of the music
            }
            generation = s.generation;
            count_after = s.count + frames;
        }
        memset(block + 2 * frames, 0, sizeof block - sizeof block[0] * 2 * frames);
        bool written = output_write(&s.output, block, OUTPUT_BLOCK);
        int reported = written ? output_latency(&s.output) : -1;
        int64_t now = monotonic_ns();
        std::lock_guard<std::mutex> hold(s.lock);
        s.held = reported;
        if (!written) {
            s.lost = true;
            s.lost_at = (now - s.started_ns) * 1e-9;
            memcpy(s.lost_reason, s.output.reason, sizeof s.lost_reason);
            s.running.store(false);   // the clock goes on by the wall
            return nullptr;
        }
        if (frames == 0 || generation != s.generation)
            continue;   // no music in it, or music from before a seek
        s.count = count_after;
        publish_report(count_after, now, reported >= 0 ? reported : s.output.buffer_latency);
        if (s.latency_count < SOUND_LATENCY_LOG_SIZE)
            s.latencies[s.latency_count++] = {static_cast<float>((now - s.started_ns) * 1e-9),
                                              reported >= 0 ? reported * 1000.0f / OUTPUT_RATE : -1.0f};
    }
    return nullptr;
}

long sound_init()
{
    SoundState &s = sound_state;
    if (!output_open(&s.output)) {
        bool unknown = s.output.kind == OUTPUT_UNKNOWN;
        fprintf(stderr, "Demo DOve: %s: %s\n", unknown ? "the sound system cannot start" : "the sound output cannot be opened",
                s.output.reason);
        s.output.kind = OUTPUT_NONE;
        return unknown ? SOUND_ERROR_SUBSYSTEM : SOUND_ERROR_OUTPUT;
    }
    s.stopping.store(false);
    s.running.store(false);
    s.started = false;
    s.paused = false;
    s.lost = false;
    s.held = -1;
    s.thread_started = pthread_create(&s.thread, nullptr, sound_thread, nullptr) == 0;
    if (!s.thread_started) {
        fprintf(stderr, "Demo DOve: the sound system cannot start: no thread for it\n");
        output_close(&s.output);
        return SOUND_ERROR_SUBSYSTEM;
    }
    return 0;
}

// --- the soundtrack ---

bool sound_loaded() { return sound_state.bytes != nullptr; }
bool sound_music_playing() { return sound_state.running.load(); }
double sound_music_seconds()
{
    return sound_loaded() ? static_cast<double>(sound_state.music.length) / OUTPUT_RATE : 0.0;
}

bool sound_check_length(const char *path, double seconds)
{
    if (seconds >= SHOW_SECONDS)
        return true;
    fprintf(stderr, "Demo DOve: warning: %s lasts %.2f s, shorter than the show's %.2f s; the show plays on\n",
            path, seconds, SHOW_SECONDS);
    return false;
}

// Reads the whole file into sound_state.bytes; on failure says why in `reason`.
static bool read_music_file(const char *path, char *reason, size_t reason_size)
{
    SoundState &s = sound_state;
    FILE *file = fopen(path, "rb");
    if (file == nullptr) {
        snprintf(reason, reason_size, "%s", strerror(errno));
        return false;
    }
    long size = fseek(file, 0, SEEK_END) == 0 ? ftell(file) : -1;
    if (size <= 0 || fseek(file, 0, SEEK_SET) != 0) {
        snprintf(reason, reason_size, size == 0 ? "the file is empty" : "its size cannot be read");
        fclose(file);
        return false;
    }
    s.bytes = static_cast<uint8_t *>(malloc(static_cast<size_t>(size)));
    s.size = s.bytes != nullptr ? fread(s.bytes, 1, static_cast<size_t>(size), file) : 0;
    fclose(file);
    if (s.size != static_cast<size_t>(size)) {
        snprintf(reason, reason_size, "%s", s.bytes == nullptr ? "out of memory" : "it cannot be read whole");
        free(s.bytes);
        s.bytes = nullptr;
        s.size = 0;
        return false;
    }
    return true;
}

void sound_load(const char *path)
{
    SoundState &s = sound_state;
    char reason[MUSIC_REASON_SIZE] = "";
    if (read_music_file(path, reason, sizeof reason) && !music_open(&s.music, s.bytes, s.size)) {
        memcpy(reason, s.music.reason, sizeof reason);
        free(s.bytes);
        s.bytes = nullptr;
        s.size = 0;
    }
    if (s.bytes == nullptr) {
        fprintf(stderr, "Demo DOve: %s cannot be played (%s); the show runs silently\n", path, reason);
        return;
    }
    sound_check_length(path, sound_music_seconds());
}

void sound_play()
{
    SoundState &s = sound_state;
    if (!sound_loaded() || s.output.kind == OUTPUT_NONE || s.lost)
        return;   // no soundtrack (sound_load said so) or no output: the wall clock goes on
    int64_t now = monotonic_ns();
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (!music_seek(&s.music, 0)) {
            fprintf(stderr, "Demo DOve: the soundtrack cannot be started (%s); the show runs silently\n",
                    s.music.reason);
            return;
        }
        s.started = true;
        s.count = 0;
        s.generation++;
        s.device_samples = 0;
        s.started_ns = now;
        s.latency_count = 0;
        // A block late by less than the queue less a block lost nothing; the
        // queue is what the output reports holding (a server keeps less than
        // it was asked for), its buffer when it says nothing.
        int queue = s.held > OUTPUT_BLOCK ? std::min(s.held, s.output.buffer_latency) : s.output.buffer_latency;
        s.dropouts = dropout_counter_new(OUTPUT_RATE, OUTPUT_BLOCK, queue - OUTPUT_BLOCK);
        publish_report(0, now, s.output.buffer_latency);
        s.running.store(true);
    }
    s.clock = audio_clock_new(OUTPUT_RATE);
    s.stopped_ns = -1;
    if (clock_on_wall()) {   // tests and the capture tool keep their own clock
        clock_set_source(audio_ticks);
        sound_clock_active = true;
    }
}

// Writes the latencies the output reported, one "seconds milliseconds" line
// each, to the file DEMO_DOVE_SOUND_LOG names (scripts/live-sync.sh asks).
static void write_latency_log()
{
    const char *path = getenv("DEMO_DOVE_SOUND_LOG");
    if (path == nullptr || path[0] == '\0')
        return;
    FILE *file = fopen(path, "w");
    if (file == nullptr) {
        fprintf(stderr, "Demo DOve: %s cannot be written (%s)\n", path, strerror(errno));
        return;
    }
    for (int i = 0; i < sound_state.latency_count; i++)
        fprintf(file, "%.3f %.1f\n", sound_state.latencies[i].seconds, sound_state.latencies[i].latency_ms);
    fclose(file);
}

void shutdown_sound()
{
    SoundState &s = sound_state;
    s.running.store(false);
    if (s.thread_started) {
        s.stopping.store(true);
        pthread_join(s.thread, nullptr);
        s.thread_started = false;
    }
    output_close(&s.output);
    if (sound_clock_active) {
        clock_set_source(nullptr);
        sound_clock_active = false;
    }
    if (s.started && s.dropouts.dropouts > 0)
        fprintf(stderr, "Demo DOve: the sound dropped out %d times, %.0f ms of silence in all\n",
                s.dropouts.dropouts, s.dropouts.lost * 1000.0 / s.dropouts.rate);
    if (s.lost)
        fprintf(stderr, "Demo DOve: the sound output was lost %.1f s into the music (%s); the show went on silently\n",
                s.lost_at, s.lost_reason);
    if (s.started)
        write_latency_log();
    music_close(&s.music);
    free(s.bytes);
    s.bytes = nullptr;
    s.size = 0;
    s.started = false;
    s.paused = false;
    s.lost = false;
}

// --- the clock ---

uint32_t audio_ticks()
{
    SoundState &s = sound_state;
    int64_t now = monotonic_ns();
    double position = audio_clock_advance(&s.clock, sound_mix_report(), now);
    if (s.running.load()) {
        s.stopped_ns = -1;
    } else {
        // The music stopped for good: nothing moves the count any more, and
        // the wall carries the show on from where the music was.
        if (s.stopped_ns < 0) {
            s.stopped_ns = now;
            s.stopped_at = position;
        }
        position = s.stopped_at + (now - s.stopped_ns) * 1e-9 * s.clock.rate;
    }
    return static_cast<uint32_t>(position * 1000.0 / s.clock.rate);
}

void sound_set_picture_lead(int64_t ns)
{
    double seconds = std::clamp(ns * 1e-9, 0.0, AUDIO_LEAD_MAX_SECONDS);
    sound_state.clock.lead = static_cast<int>(seconds * sound_state.clock.rate);
}

// --- author mode ---

void sound_seek(double seconds)
{
    SoundState &s = sound_state;
    if (!sound_loaded())
        return;   // nothing plays: nothing to move
    double from = seconds > 0.0 ? seconds : 0.0;
    int64_t at = std::llround(from * OUTPUT_RATE);
    std::lock_guard<std::mutex> hold(s.lock);
    s.generation++;   // what the thread decoded before this is not counted
    if (at >= s.music.length || s.lost) {
        s.running.store(false);   // past the end of the music (or no output left): silence
        return;
    }
    if (!music_seek(&s.music, at)) {
        fprintf(stderr, "Demo DOve: the soundtrack cannot be played from %.2f s (%s)\n", from, s.music.reason);
        s.running.store(false);
        return;
    }
    s.count = at;
    publish_report(at, monotonic_ns(), s.report_latency.load(std::memory_order_relaxed));
    audio_clock_rebase(&s.clock, at);
    s.running.store(true);
}

void sound_pause(bool paused)
{
    std::lock_guard<std::mutex> hold(sound_state.lock);
    sound_state.paused = paused;
}
