// sound.cpp -- the soundtrack on SDL2_mixer, the audio clock and the dropout count
#include "app/sound.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/clock.h"

Mix_Music *sound_music = nullptr;
AudioClock audio_clock = {SOUND_RATE, SOUND_BUFFER_SAMPLES, SOUND_BUFFER_SAMPLES, 0, 0, 0.0, -1, 0};
DropoutCounter dropouts = {SOUND_RATE, SOUND_BUFFER_SAMPLES, 0, -1, 0.0, 0.0, 0};
bool sound_clock_active = false;

// The output as the device opened it.
static int output_rate = SOUND_RATE;
static int output_frame_bytes = 4;   // 16-bit stereo
static OutputQueue output_queue = {SOUND_BUFFER_SAMPLES, SOUND_BUFFER_SAMPLES};

// The mixer callback's report, published as a sequence lock: the callback
// writes, the main thread reads and retries when it raced a write.
static std::atomic<uint32_t> report_sequence{0};
static std::atomic<int64_t> report_samples{0};
static std::atomic<int64_t> report_time_ns{0};

int64_t monotonic_ns()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// The soundtrack file's bytes, read whole at start-up; the music streams from them.
static uint8_t *music_bytes = nullptr;
static size_t music_size = 0;
static double music_length = 0.0;     // s, the decoder's length (from the file's header)
static double music_seconds = 0.0;    // s, what the file really holds (sound_music_seconds)
// True while the music is in play: started and neither finished nor halted
// (it may be paused). A mixed buffer counts towards the audio clock only while
// it is in play and not paused.
static std::atomic<bool> music_running{false};
static bool sound_paused = false;
// Samples handed to the device since sound_play, music or not: the dropout
// count's measure. Touched only by the mixer's thread.
static int64_t device_samples = 0;

OutputQueue sound_output_queue(const char *driver, int rate, int buffer)
{
    if (driver == nullptr || strcmp(driver, "pulseaudio") != 0)
        return {buffer, buffer};
    return {std::max(buffer, SOUND_QUEUE_MS * rate / 1000), std::max(buffer, SOUND_QUEUE_HEARD_MS * rate / 1000)};
}

long sound_init()
{
    // SDL asks the sound server for a queue of one mixer buffer: any stall of
    // the mixer's thread longer than that (a virtual machine whose CPU is
    // taken away for 100 ms, a desktop under load) plays silence. libpulse,
    // which SDL's PulseAudio driver uses with PulseAudio and with PipeWire's
    // pulse server alike, takes the queue's length from PULSE_LATENCY_MSEC:
    // ask for SOUND_QUEUE_MS, whatever the environment said, since the audio
    // clock's latency (SOUND_QUEUE_HEARD_MS) is measured for that queue and
    // taken off, so the picture still keeps to what is heard.
    char queue_ms[16];
    snprintf(queue_ms, sizeof queue_ms, "%d", SOUND_QUEUE_MS);
    setenv("PULSE_LATENCY_MSEC", queue_ms, 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "Demo DOve: the sound system cannot start: %s\n", SDL_GetError());
        return SOUND_ERROR_SUBSYSTEM;
    }
    if (Mix_OpenAudio(SOUND_RATE, AUDIO_S16SYS, 2, SOUND_BUFFER_SAMPLES) != 0) {
        fprintf(stderr, "Demo DOve: the sound output cannot be opened: %s\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return SOUND_ERROR_OUTPUT;
    }
    int rate = SOUND_RATE, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&rate, &format, &channels);
    output_rate = rate;
    output_frame_bytes = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    output_queue = sound_output_queue(SDL_GetCurrentAudioDriver(), rate, SOUND_BUFFER_SAMPLES);
    Mix_AllocateChannels(4);
    return 0;
}

double sound_music_seconds() { return sound_music != nullptr ? music_seconds : 0.0; }

bool sound_check_length(const char *path, double seconds)
{
    if (seconds >= SHOW_SECONDS)
        return true;
    fprintf(stderr, "Demo DOve: warning: %s lasts %.2f s, shorter than the show's %.2f s; the show plays on\n",
            path, seconds, SHOW_SECONDS);
    return false;
}

static uint32_t big_endian_32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Where the first MPEG audio frame starts: after an ID3v2 tag, if there is one.
static size_t first_frame_offset(const uint8_t *bytes, size_t size)
{
    if (size >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        // The tag's size is four 7-bit bytes, after a 10-byte header.
        size_t tag = (bytes[6] & 0x7fu) << 21 | (bytes[7] & 0x7fu) << 14 | (bytes[8] & 0x7fu) << 7 | (bytes[9] & 0x7fu);
        return 10 + tag;
    }
    return 0;
}

uint32_t mp3_announced_bytes(const uint8_t *bytes, size_t size)
{
    size_t frame = first_frame_offset(bytes, size);
    // The tag sits after the frame's 4-byte header and its side information
    // (9 to 32 bytes, by version and channel mode): look for it in that span.
    for (size_t at = frame + 4; at + 16 <= size && at < frame + 4 + 40; at++) {
        const uint8_t *p = bytes + at;
        bool tag = (p[0] == 'X' && p[1] == 'i' && p[2] == 'n' && p[3] == 'g') ||
                   (p[0] == 'I' && p[1] == 'n' && p[2] == 'f' && p[3] == 'o');
        if (!tag)
            continue;
        uint32_t flags = big_endian_32(p + 4);
        if ((flags & 2u) == 0)
            return 0;   // the tag does not give the stream's size
        const uint8_t *field = p + 8 + ((flags & 1u) ? 4 : 0);   // after the frame count, if present
        return field + 4 <= bytes + size ? big_endian_32(field) : 0;
    }
    return 0;
}

// Reads the whole file into music_bytes; on failure says why in `reason`.
static bool read_music_file(const char *path, char *reason, size_t reason_size)
{
    SDL_RWops *file = SDL_RWFromFile(path, "rb");
    if (file == nullptr) {
        snprintf(reason, reason_size, "%s", SDL_GetError());
        return false;
    }
    Sint64 size = SDL_RWsize(file);
    if (size <= 0) {
        snprintf(reason, reason_size, size == 0 ? "the file is empty" : "its size cannot be read");
        SDL_RWclose(file);
        return false;
    }
    music_bytes = static_cast<uint8_t *>(SDL_malloc(static_cast<size_t>(size)));
    music_size = music_bytes != nullptr ? SDL_RWread(file, music_bytes, 1, static_cast<size_t>(size)) : 0;
    SDL_RWclose(file);
    if (music_size != static_cast<size_t>(size)) {
        snprintf(reason, reason_size, "%s", music_bytes == nullptr ? "out of memory" : "it cannot be read whole");
        SDL_free(music_bytes);
        music_bytes = nullptr;
        music_size = 0;
        return false;
    }
    return true;
}

void sound_load(const char *path)
{
    char reason[256] = "";
    if (read_music_file(path, reason, sizeof reason)) {
        // The music owns the memory reader (closed with it); the bytes stay ours.
        SDL_RWops *memory = SDL_RWFromConstMem(music_bytes, static_cast<int>(music_size));
        sound_music = memory != nullptr ? Mix_LoadMUS_RW(memory, 1) : nullptr;
        if (sound_music == nullptr) {
            snprintf(reason, sizeof reason, "%s", Mix_GetError());
            SDL_free(music_bytes);
            music_bytes = nullptr;
            music_size = 0;
        }
    }
    if (sound_music == nullptr) {
        fprintf(stderr, "Demo DOve: %s cannot be played (%s); the show runs silently\n", path, reason);
        return;
    }
    music_length = Mix_MusicDuration(sound_music);
    music_seconds = music_length;
    // An MP3 cut short still has its header's length; what is missing is in
    // proportion to the bytes it lacks.
    size_t stream = music_size - std::min(music_size, first_frame_offset(music_bytes, music_size));
    uint32_t announced = mp3_announced_bytes(music_bytes, music_size);
    if (announced > stream)
        music_seconds = music_length * static_cast<double>(stream) / announced;
    if (music_length >= 0.0)
        sound_check_length(path, music_seconds);   // a negative length: the decoder cannot tell
}

// --- the audio clock's arithmetic ---

AudioClock audio_clock_new(int rate, int latency, int buffer) { return {rate, latency, buffer, 0, 0, 0.0, -1, 0}; }

void audio_clock_rebase(AudioClock *clock, int64_t samples)
{
    clock->base = samples;
    clock->position = static_cast<double>(samples);
    clock->position_ns = -1;
}

double audio_clock_advance(AudioClock *clock, MixReport report, int64_t now_ns)
{
    double rate = clock->rate;
    if (report.samples <= clock->base) {   // nothing handed over from the base yet: the music has not begun
        clock->position_ns = -1;   // and the wait before it is no time of the music's
        return clock->position;
    }
    // The output plays on for `buffer` samples after a callback (its queue):
    // when no callback has come for longer, the sound has stalled, and the
    // position holds there.
    double at_callback = static_cast<double>(report.samples - clock->latency + clock->lead);
    double ceiling = at_callback + clock->buffer;
    double target = at_callback + (now_ns - report.time_ns) * 1e-9 * rate;
    target = std::min(target, ceiling);

    double next = target;
    if (clock->position_ns >= 0) {
        double dt = (now_ns - clock->position_ns) * 1e-9;
        double predicted = clock->position + dt * rate;
        double error = target - predicted;
        if (std::fabs(error) <= AUDIO_STEP_SECONDS * rate)
            next = predicted + error * std::min(1.0, dt / AUDIO_SLEW_SECONDS);
        else if (target > clock->position)
            clock->steps++;   // far behind the sound: jump to it
        // far ahead of the sound: next = target, held below by the line after next
    }
    next = std::min(next, ceiling);
    next = std::max(next, clock->position);   // never backwards: the picture waits instead
    clock->position = next;
    clock->position_ns = now_ns;
    return next;
}

DropoutCounter dropout_counter_new(int rate, int threshold, int slack)
{
    return {rate, threshold, slack, -1, 0.0, 0.0, 0};
}

void dropout_note(DropoutCounter *counter, int64_t samples_before, int64_t now_ns)
{
    if (counter->first_ns < 0) {
        counter->first_ns = now_ns - static_cast<int64_t>(samples_before * 1e9 / counter->rate);
        return;
    }
    double wall = (now_ns - counter->first_ns) * 1e-9 * counter->rate;
    double late = wall - static_cast<double>(samples_before) - counter->baseline - counter->lost;
    if (late < 0)
        counter->baseline += late;   // fed earlier than ever: that is the new normal
    else if (late > counter->slack + counter->threshold) {
        counter->dropouts++;
        counter->lost += late - counter->slack;   // the queue covered the slack; the rest was silence
    }
}

// --- the running output ---

static void publish_report(int64_t samples, int64_t time_ns)
{
    uint32_t sequence = report_sequence.load(std::memory_order_relaxed);
    report_sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    report_samples.store(samples, std::memory_order_relaxed);
    report_time_ns.store(time_ns, std::memory_order_relaxed);
    report_sequence.store(sequence + 2, std::memory_order_release);
}

MixReport sound_mix_report()
{
    for (;;) {
        uint32_t before = report_sequence.load(std::memory_order_acquire);
        MixReport report = {report_samples.load(std::memory_order_relaxed),
                            report_time_ns.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        uint32_t after = report_sequence.load(std::memory_order_relaxed);
        if (before == after && (before & 1) == 0)
            return report;
    }
}

// Runs on the mixer's thread after each buffer is mixed, right before it goes
// to the device; notes every buffer for the dropout count and counts it
// towards the audio clock when the music was in it. The mixer holds its lock
// while it mixes and calls this, and Mix_PauseMusic, Mix_ResumeMusic and
// Mix_SetMusicPosition take the same lock: the pause state read here (a flag,
// Mix_PausedMusic takes no lock) is the one this very buffer was mixed with,
// and while the music is paused nothing here writes the report, so sound_seek
// can re-base it.
static void count_mixed(void *, Uint8 *, int bytes)
{
    int64_t now = monotonic_ns();
    int frames = bytes / output_frame_bytes;
    dropout_note(&dropouts, device_samples, now);
    device_samples += frames;
    if (!music_running.load(std::memory_order_relaxed) || Mix_PausedMusic())
        return;   // paused, not started or over: no music time passed
    publish_report(report_samples.load(std::memory_order_relaxed) + frames, now);
}

// Once the music has stopped for good (a track shorter than the show, or
// halted), nothing moves the count any more: the wall clock carries the show
// on from where the music was, so that it still reaches its end.
static int64_t music_stopped_ns = -1;   // when audio_ticks first saw it stopped; -1 while it plays
static double music_stopped_at = 0.0;   // samples: the clock's position then

uint32_t audio_ticks()
{
    int64_t now = monotonic_ns();
    double position = audio_clock_advance(&audio_clock, sound_mix_report(), now);
    if (music_running.load(std::memory_order_relaxed)) {
        music_stopped_ns = -1;
    } else {
        if (music_stopped_ns < 0) {
            music_stopped_ns = now;
            music_stopped_at = position;
        }
        position = music_stopped_at + (now - music_stopped_ns) * 1e-9 * audio_clock.rate;
    }
    return static_cast<uint32_t>(position * 1000.0 / audio_clock.rate);
}

void sound_set_picture_lead(int64_t ns)
{
    double seconds = std::clamp(ns * 1e-9, 0.0, AUDIO_LEAD_MAX_SECONDS);
    audio_clock.lead = static_cast<int>(seconds * audio_clock.rate);
}

// Runs on the mixer's thread when the music has played to its end.
static void music_finished() { music_running.store(false, std::memory_order_relaxed); }

void sound_play()
{
    if (sound_music == nullptr)
        return;   // no soundtrack: sound_load said so; the wall clock goes on
    publish_report(0, monotonic_ns());
    // The device plays on from its queue for as long as the queue lasts, and
    // a callback late by less than the queue less a buffer lost nothing.
    audio_clock = audio_clock_new(output_rate, output_queue.latency, output_queue.latency);
    dropouts = dropout_counter_new(output_rate, SOUND_BUFFER_SAMPLES, output_queue.samples - SOUND_BUFFER_SAMPLES);
    device_samples = 0;
    music_stopped_ns = -1;
    // The counter is in place, and counting, before the first buffer with music is mixed.
    Mix_SetPostMix(count_mixed, nullptr);
    Mix_HookMusicFinished(music_finished);
    Mix_VolumeMusic(MIX_MAX_VOLUME);   // full volume
    music_running.store(true);
    if (Mix_PlayMusic(sound_music, 0) != 0) {
        music_running.store(false);
        fprintf(stderr, "Demo DOve: the soundtrack cannot be started (%s); the show runs silently\n", Mix_GetError());
        return;
    }
    // Only a soundtrack that really plays drives the clock, and only when the
    // clock was on the wall (tests and the capture tool keep theirs).
    if (tick_source == wall_ticks) {
        tick_source = audio_ticks;
        sound_clock_active = true;
    }
}

void shutdown_sound()
{
    music_running.store(false);
    Mix_HaltMusic();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HookMusicFinished(nullptr);
    if (sound_clock_active) {
        tick_source = wall_ticks;
        sound_clock_active = false;
    }
    if (dropouts.dropouts > 0)
        fprintf(stderr, "Demo DOve: the sound dropped out %d times, %.0f ms of silence in all\n", dropouts.dropouts,
                dropouts.lost * 1000.0 / dropouts.rate);
    if (sound_music != nullptr)
        Mix_FreeMusic(sound_music);   // closes the memory reader before its bytes go
    sound_music = nullptr;
    SDL_free(music_bytes);
    music_bytes = nullptr;
    music_size = 0;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool sound_music_playing() { return music_running.load(std::memory_order_relaxed); }

void sound_seek(double seconds)
{
    if (sound_music == nullptr)
        return;   // nothing plays: nothing to move
    double from = seconds > 0.0 ? seconds : 0.0;
    // Paused, the music is neither mixed nor counted: the count can be set to
    // the new position before the first buffer from there is mixed.
    Mix_PauseMusic();
    if (music_length >= 0.0 && from >= music_length) {
        music_running.store(false);
        Mix_HaltMusic();   // past the end of the music: silence
        return;
    }
    if (!Mix_PlayingMusic() || Mix_SetMusicPosition(from) != 0) {
        // Finished, halted or not movable in place: start it again right
        // there, uncounted, and pause it at once (the buffer that may be
        // mixed in between is the new place's).
        music_running.store(false);
        if (Mix_FadeInMusicPos(sound_music, 0, 0, from) != 0) {
            fprintf(stderr, "Demo DOve: the soundtrack cannot be played from %.2f s (%s)\n", from, Mix_GetError());
            Mix_HaltMusic();
            return;
        }
        Mix_PauseMusic();
        Mix_SetMusicPosition(from);
        music_running.store(true);
    }
    int64_t at = std::llround(from * output_rate);
    publish_report(at, monotonic_ns());
    audio_clock_rebase(&audio_clock, at);
    if (!sound_paused)
        Mix_ResumeMusic();
}

void sound_pause(bool paused)
{
    sound_paused = paused;
    if (sound_music == nullptr)
        return;   // nothing plays: nothing to pause
    if (paused)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
}
