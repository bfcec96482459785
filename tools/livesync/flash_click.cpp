// flash_click.cpp -- calibrates a picture-and-sound recording chain: white flashes with a click at each
//
// Opens a 1024x768 borderless window at the top left and a PulseAudio
// playback stream. Twenty times, at irregular moments, it turns the window
// white for 100 ms and clicks. A click cannot be heard before the stream's
// latency has passed, so it comes a little after its flash: the click is the
// first sample still to be written once the flash frame has been presented,
// and the moment it is heard comes from the sound server itself: before each
// write of a short block it asks the server for a fresh timing report (how
// far the server has read the stream, how much its sink still holds, and
// when), not libpulse's interpolation of older ones, which drifts on
// PipeWire's pulse server. For each
// flash it prints, on standard output, how long after the flash's
// presentation its click is heard:
//   flash N +X.X     (ms)
// A recording of this, less those intended delays, shows the chain's own
// offset between picture and sound (sync_measure --calibration). Ends one
// second after the last flash.
#include <SDL.h>
#include <SDL_opengl.h>
#include <pulse/pulseaudio.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

static const int RATE = 44100, BLOCK = 128, FLASHES = 20;
static const int CLICK_SAMPLES = RATE / 100;   // 10 ms
static std::atomic<int64_t> click_at_ns{-1};
static std::atomic<int> click_flash{-1};                 // the flash the due click belongs to
static std::atomic<int64_t> heard_ns[FLASHES];           // when each click is heard (-1: not played)
static std::atomic<bool> playing{true};

static int64_t now_ns()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// The playback stream and its connection, on libpulse's threaded main loop.
struct ClickStream {
    pa_threaded_mainloop *loop;
    pa_context *context;
    pa_stream *stream;
    int64_t written;   // samples
};

static void wake(ClickStream *c) { pa_threaded_mainloop_signal(c->loop, 0); }
static void context_changed(pa_context *, void *c) { wake(static_cast<ClickStream *>(c)); }
static void stream_changed(pa_stream *, void *c) { wake(static_cast<ClickStream *>(c)); }
static void stream_writable(pa_stream *, size_t, void *c) { wake(static_cast<ClickStream *>(c)); }
static void timing_done(pa_stream *, int, void *c) { wake(static_cast<ClickStream *>(c)); }

// Connects to the server PULSE_SERVER names and opens a stream with a short
// queue (1024 samples); false when it cannot.
static bool open_stream(ClickStream *c)
{
    c->loop = pa_threaded_mainloop_new();
    c->context = pa_context_new(pa_threaded_mainloop_get_api(c->loop), "flash_click");
    pa_context_set_state_callback(c->context, context_changed, c);
    pa_threaded_mainloop_lock(c->loop);
    bool ok = pa_threaded_mainloop_start(c->loop) == 0 &&
              pa_context_connect(c->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0;
    while (ok && pa_context_get_state(c->context) != PA_CONTEXT_READY) {
        ok = PA_CONTEXT_IS_GOOD(pa_context_get_state(c->context));
        if (ok)
            pa_threaded_mainloop_wait(c->loop);
    }
    pa_sample_spec format = {PA_SAMPLE_S16NE, RATE, 2};
    pa_buffer_attr attr = {static_cast<uint32_t>(-1), static_cast<uint32_t>(BLOCK * 4 * 8), static_cast<uint32_t>(-1),
                           static_cast<uint32_t>(-1), static_cast<uint32_t>(-1)};
    if (ok) {
        c->stream = pa_stream_new(c->context, "clicks", &format, nullptr);
        pa_stream_set_state_callback(c->stream, stream_changed, c);
        pa_stream_set_write_callback(c->stream, stream_writable, c);
        ok = pa_stream_connect_playback(c->stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) == 0;
    }
    while (ok && pa_stream_get_state(c->stream) != PA_STREAM_READY) {
        ok = PA_STREAM_IS_GOOD(pa_stream_get_state(c->stream));
        if (ok)
            pa_threaded_mainloop_wait(c->loop);
    }
    pa_threaded_mainloop_unlock(c->loop);
    return ok;
}

// When a sample written now is heard, ns from now, by a timing report asked
// for right now; -1 when the server gave none.
static int64_t latency_ns(ClickStream *c)
{
    pa_threaded_mainloop_lock(c->loop);
    pa_operation *update = pa_stream_update_timing_info(c->stream, timing_done, c);
    while (update != nullptr && pa_operation_get_state(update) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(c->loop);
    if (update != nullptr)
        pa_operation_unref(update);
    const pa_timing_info *timing = pa_stream_get_timing_info(c->stream);
    int64_t latency = -1;
    if (timing != nullptr && !timing->read_index_corrupt) {
        // Heard at the report: what the server had read less what its sink
        // held; moved on by the time since while the stream plays.
        double heard_s = static_cast<double>(timing->read_index) / 4.0 / RATE - timing->sink_usec * 1e-6;
        if (timing->playing)
            heard_s += pa_timeval_age(&timing->timestamp) * 1e-6;
        latency = static_cast<int64_t>((static_cast<double>(c->written) / RATE - heard_s) * 1e9);
    }
    pa_threaded_mainloop_unlock(c->loop);
    return latency;
}

static bool write_block(ClickStream *c, const int16_t *block, size_t bytes)
{
    pa_threaded_mainloop_lock(c->loop);
    const uint8_t *at = reinterpret_cast<const uint8_t *>(block);
    bool ok = true;
    while (ok && bytes > 0) {
        size_t room = pa_stream_writable_size(c->stream);
        ok = room != static_cast<size_t>(-1) && PA_STREAM_IS_GOOD(pa_stream_get_state(c->stream));
        if (ok && room == 0) {
            pa_threaded_mainloop_wait(c->loop);
            continue;
        }
        size_t n = room < bytes ? room : bytes;
        ok = ok && pa_stream_write(c->stream, at, n, nullptr, 0, PA_SEEK_RELATIVE) == 0;
        at += n;
        bytes -= n;
    }
    c->written += static_cast<int64_t>(BLOCK);
    pa_threaded_mainloop_unlock(c->loop);
    return ok;
}

// Writes blocks of silence, or of the click when one is due, until told to stop.
static void play(ClickStream *stream)
{
    int16_t block[BLOCK * 2];
    int click_left = 0, phase = 0;
    while (playing.load()) {
        int64_t t = now_ns();
        int64_t latency = latency_ns(stream);
        int64_t due = latency >= 0 ? click_at_ns.load() : -1;   // no report: the click waits for one
        for (int i = 0; i < BLOCK; i++) {
            int64_t heard_at = t + latency + static_cast<int64_t>(i) * 1000000000LL / RATE;
            if (due >= 0 && heard_at >= due) {
                click_left = CLICK_SAMPLES;
                phase = 0;
                click_at_ns.store(-1);
                due = -1;
                heard_ns[click_flash.load()].store(heard_at);
            }
            int16_t v = 0;
            if (click_left > 0) {
                v = ((phase++ / 11) & 1) ? 20000 : -20000;   // a 2 kHz square burst
                click_left--;
            }
            block[2 * i] = block[2 * i + 1] = v;
        }
        if (!write_block(stream, block, sizeof block))
            return;
    }
}

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "flash_click: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window *window = SDL_CreateWindow("flash_click", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    static ClickStream stream;
    bool opened = open_stream(&stream);
    if (context == nullptr || !opened) {
        fprintf(stderr, "flash_click: %s\n", context == nullptr ? SDL_GetError() : "no PulseAudio stream");
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    int64_t presented_ns[FLASHES];
    for (int i = 0; i < FLASHES; i++)
        heard_ns[i].store(-1);
    std::thread player(play, &stream);

    int64_t start = now_ns(), frame_ns = 1000000000LL / 60;
    int flash = 0;
    bool white = false;
    int64_t white_until = 0;
    for (int64_t next = start; flash < FLASHES || now_ns() < white_until + 1000000000LL; next += frame_ns) {
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(next)));
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        int64_t due = start + 1500000000LL + flash * 1300000000LL + (flash % 3) * 170000000LL;
        bool starting = flash < FLASHES && now_ns() >= due;
        if (starting) {
            white_until = now_ns() + 100000000LL;
            flash++;
        }
        bool now_white = now_ns() < white_until;
        float c = now_white ? 1.0f : 0.0f;
        glClearColor(c, c, c, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
        if (now_white && !white) {
            presented_ns[flash - 1] = now_ns();
            click_flash.store(flash - 1);
            click_at_ns.store(presented_ns[flash - 1]);
        }
        white = now_white;
    }
    playing.store(false);
    player.join();
    pa_threaded_mainloop_stop(stream.loop);
    pa_stream_disconnect(stream.stream);
    pa_context_disconnect(stream.context);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    for (int i = 0; i < FLASHES; i++) {
        if (heard_ns[i].load() >= 0)
            printf("flash %d %+.1f\n", i + 1, (heard_ns[i].load() - presented_ns[i]) * 1e-6);
        else
            printf("flash %d no click\n", i + 1);
    }
    return 0;
}
