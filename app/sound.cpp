// sound.cpp -- the soundtrack on SDL2_mixer, the audio clock and the dropout count
#include "app/sound.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/clock.h"

Mix_Chunk *sound_sample = nullptr;
int sound_channel = 0;
AudioClock audio_clock = {SOUND_RATE, SOUND_BUFFER_SAMPLES, SOUND_BUFFER_SAMPLES, 0, 0.0, -1, 0};
DropoutCounter dropouts = {SOUND_RATE, SOUND_BUFFER_SAMPLES, -1, 0.0, 0.0, 0};
bool sound_clock_active = false;

// The output as the device opened it.
static int output_rate = SOUND_RATE;
static int output_frame_bytes = 4;   // 16-bit stereo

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

static Mix_Chunk seek_chunk;    // header onto the tail of sound_sample's buffer
static bool sound_paused = false;

long sound_init()
{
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
    Mix_AllocateChannels(4);
    return 0;
}

double sound_sample_seconds(const Mix_Chunk *chunk)
{
    return static_cast<double>(chunk->alen) / output_frame_bytes / output_rate;
}

bool sound_check_length(const char *path, double seconds)
{
    if (seconds >= SHOW_SECONDS)
        return true;
    fprintf(stderr, "Demo DOve: warning: %s lasts %.2f s, shorter than the show's %.2f s; the show plays on\n",
            path, seconds, SHOW_SECONDS);
    return false;
}

void sound_load(const char *path)
{
    sound_sample = Mix_LoadWAV(path);
    if (sound_sample == nullptr)
        fprintf(stderr, "Demo DOve: %s cannot be played (%s); the show runs silently\n", path, Mix_GetError());
    else
        sound_check_length(path, sound_sample_seconds(sound_sample));
}

// --- the audio clock's arithmetic ---

AudioClock audio_clock_new(int rate, int latency, int buffer) { return {rate, latency, buffer, 0, 0.0, -1, 0}; }

double audio_clock_advance(AudioClock *clock, MixReport report, int64_t now_ns)
{
    double rate = clock->rate;
    if (report.samples <= 0) {   // nothing handed over yet: the music has not begun
        clock->position_ns = -1;   // and the wait before it is no time of the music's
        return clock->position;
    }
    // A callback comes every buffer: when none has come for longer, the
    // sound has stalled, and the position holds one buffer past the last.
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

DropoutCounter dropout_counter_new(int rate, int threshold) { return {rate, threshold, -1, 0.0, 0.0, 0}; }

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
    else if (late > counter->threshold) {
        counter->dropouts++;
        counter->lost += late;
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

// Runs on the mixer's thread each time it mixes a piece of the soundtrack's
// channel, right before the mixed buffer goes to the device.
static void count_mixed(int, void *, int bytes, void *)
{
    int64_t now = monotonic_ns();
    int64_t before = report_samples.load(std::memory_order_relaxed);
    dropout_note(&dropouts, before, now);
    publish_report(before + bytes / output_frame_bytes, now);
}

uint32_t audio_ticks()
{
    double position = audio_clock_advance(&audio_clock, sound_mix_report(), monotonic_ns());
    return static_cast<uint32_t>(position * 1000.0 / audio_clock.rate);
}

void sound_set_picture_lead(int64_t ns)
{
    double seconds = std::clamp(ns * 1e-9, 0.0, AUDIO_LEAD_MAX_SECONDS);
    audio_clock.lead = static_cast<int>(seconds * audio_clock.rate);
}

void sound_play()
{
    if (sound_sample != nullptr) {
        publish_report(0, monotonic_ns());
        audio_clock = audio_clock_new(output_rate, static_cast<int>(SOUND_LATENCY_SECONDS * output_rate),
                                      SOUND_BUFFER_SAMPLES);
        dropouts = dropout_counter_new(output_rate, SOUND_BUFFER_SAMPLES);
        int free_channel = Mix_GroupAvailable(-1);
        // The counter is in place before the first piece of the soundtrack is mixed.
        if (free_channel >= 0 && Mix_RegisterEffect(free_channel, count_mixed, nullptr, nullptr) != 0)
            sound_channel = Mix_PlayChannel(free_channel, sound_sample, 0);
        else
            sound_channel = Mix_PlayChannel(-1, sound_sample, 0);
        // Only a soundtrack that really plays drives the clock, and only when
        // the clock was on the wall (tests and the capture tool keep theirs).
        if (sound_channel == free_channel && sound_channel >= 0 && tick_source == wall_ticks) {
            tick_source = audio_ticks;
            sound_clock_active = true;
        }
    }
    if (sound_channel >= 0)
        Mix_Volume(sound_channel, MIX_MAX_VOLUME);   // full volume
}

void shutdown_sound()
{
    if (sound_channel >= 0)
        Mix_HaltChannel(sound_channel);
    if (sound_clock_active) {
        tick_source = wall_ticks;
        sound_clock_active = false;
    }
    if (dropouts.dropouts > 0)
        fprintf(stderr, "Demo DOve: the sound dropped out %d times, %.0f ms of silence in all\n", dropouts.dropouts,
                dropouts.lost * 1000.0 / dropouts.rate);
    if (sound_sample != nullptr)
        Mix_FreeChunk(sound_sample);
    sound_sample = nullptr;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sound_seek(double seconds)
{
    if (sound_sample == nullptr || sound_channel < 0)
        return;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0)
        return;
    Uint32 frame_bytes = static_cast<Uint32>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    double frames = seconds > 0.0 ? seconds * frequency : 0.0;
    double offset = frames * frame_bytes;
    Uint32 skip = sound_sample->alen;
    if (offset < static_cast<double>(sound_sample->alen))
        skip = static_cast<Uint32>(frames) * frame_bytes;
    Mix_HaltChannel(sound_channel);
    if (skip >= sound_sample->alen)
        return;   // past the end of the music: silence
    seek_chunk.allocated = 0;
    seek_chunk.abuf = sound_sample->abuf + skip;
    seek_chunk.alen = sound_sample->alen - skip;
    seek_chunk.volume = sound_sample->volume;
    Mix_PlayChannel(sound_channel, &seek_chunk, 0);
    Mix_Volume(sound_channel, MIX_MAX_VOLUME);
    if (sound_paused)
        Mix_Pause(sound_channel);
}

void sound_pause(bool paused)
{
    sound_paused = paused;
    if (sound_sample == nullptr || sound_channel < 0)
        return;
    if (paused)
        Mix_Pause(sound_channel);
    else
        Mix_Resume(sound_channel);
}
