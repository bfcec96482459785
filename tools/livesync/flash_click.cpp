// flash_click.cpp -- calibrates a picture-and-sound recording chain: white flashes with a click at each
//
// Opens a 1024x768 borderless window at the top left and an output with a
// 128-sample buffer. Twenty times, at irregular moments, it turns the window
// white for 100 ms; the click starts at the sample the listener hears when
// the flash frame has been presented (a sample mixed at callback time t plays
// at t plus one buffer plus its place in the buffer). A recording of this
// shows the chain's own offset between picture and sound, within about a
// buffer (3 ms). Ends one second after the last flash.
#include <SDL.h>
#include <SDL_opengl.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

static const int RATE = 44100, BUFFER = 128, FLASHES = 20;
static const int CLICK_SAMPLES = RATE / 100;   // 10 ms
static std::atomic<int64_t> click_at_ns{-1};
static int click_left = 0, click_phase = 0;

static int64_t now_ns()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

static void mix(void *, Uint8 *stream, int len)
{
    int64_t t = now_ns();
    int16_t *out = reinterpret_cast<int16_t *>(stream);
    int frames = len / 4;
    int64_t due = click_at_ns.load();
    for (int i = 0; i < frames; i++) {
        int64_t heard_at = t + (int64_t)(BUFFER + i) * 1000000000LL / RATE;
        if (due >= 0 && heard_at >= due) {
            click_left = CLICK_SAMPLES;
            click_phase = 0;
            click_at_ns.store(-1);
            due = -1;
        }
        int16_t v = 0;
        if (click_left > 0) {
            v = ((click_phase++ / 11) & 1) ? 20000 : -20000;   // a 2 kHz square burst
            click_left--;
        }
        out[2 * i] = out[2 * i + 1] = v;
    }
}

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "flash_click: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window *window = SDL_CreateWindow("flash_click", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    SDL_AudioSpec want = {}, have = {};
    want.freq = RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = BUFFER;
    want.callback = mix;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (context == nullptr || device == 0) {
        fprintf(stderr, "flash_click: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    SDL_PauseAudioDevice(device, 0);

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
    SDL_CloseAudioDevice(device);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    printf("flash_click: %d flashes\n", FLASHES);
    return 0;
}
