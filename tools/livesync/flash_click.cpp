// flash_click.cpp -- calibrates a picture-and-sound recording chain: white flashes with a click at each
//
// Opens a 1024x768 borderless window at the top left and a PulseAudio
// playback stream. Twenty times, at irregular moments, it turns the window
// white for 100 ms; the click starts at the sample the listener hears at the
// moment the flash frame has been presented. The sample's moment comes from
// the sound server itself (the stream's latency, asked before each write of
// a short block), so the click lands within a millisecond or so of its
// flash. A recording of this shows the chain's own offset between picture
// and sound. Ends one second after the last flash.
#include <SDL.h>
#include <SDL_opengl.h>
#include <pulse/simple.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

static const int RATE = 44100, BLOCK = 128, FLASHES = 20;
static const int CLICK_SAMPLES = RATE / 100;   // 10 ms
static std::atomic<int64_t> click_at_ns{-1};
static std::atomic<bool> playing{true};

static int64_t now_ns()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Writes blocks of silence, or of the click when one is due, until told to stop.
static void play(pa_simple *stream)
{
    int16_t block[BLOCK * 2];
    int click_left = 0, phase = 0;
    while (playing.load()) {
        int error = 0;
        int64_t t = now_ns();
        int64_t latency_ns = static_cast<int64_t>(pa_simple_get_latency(stream, &error)) * 1000;
        int64_t due = click_at_ns.load();
        for (int i = 0; i < BLOCK; i++) {
            int64_t heard_at = t + latency_ns + static_cast<int64_t>(i) * 1000000000LL / RATE;
            if (due >= 0 && heard_at >= due) {
                click_left = CLICK_SAMPLES;
                phase = 0;
                click_at_ns.store(-1);
                due = -1;
            }
            int16_t v = 0;
            if (click_left > 0) {
                v = ((phase++ / 11) & 1) ? 20000 : -20000;   // a 2 kHz square burst
                click_left--;
            }
            block[2 * i] = block[2 * i + 1] = v;
        }
        if (pa_simple_write(stream, block, sizeof block, &error) < 0)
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
    pa_sample_spec format = {PA_SAMPLE_S16NE, RATE, 2};
    pa_buffer_attr attr = {static_cast<uint32_t>(-1), static_cast<uint32_t>(BLOCK * 4 * 8), static_cast<uint32_t>(-1),
                           static_cast<uint32_t>(-1), static_cast<uint32_t>(-1)};
    int error = 0;
    pa_simple *stream =
        pa_simple_new(nullptr, "flash_click", PA_STREAM_PLAYBACK, nullptr, "clicks", &format, nullptr, &attr, &error);
    if (context == nullptr || stream == nullptr) {
        fprintf(stderr, "flash_click: %s\n", context == nullptr ? SDL_GetError() : "no PulseAudio stream");
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    std::thread player(play, stream);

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
        if (now_white && !white)
            click_at_ns.store(now_ns());
        white = now_white;
    }
    playing.store(false);
    player.join();
    pa_simple_free(stream);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    printf("flash_click: %d flashes\n", FLASHES);
    return 0;
}
