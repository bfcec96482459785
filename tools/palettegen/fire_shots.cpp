// fire_shots.cpp -- renders frames of the fire scene offscreen to PNG files, and times them
//
// Usage: fire_shots <output folder> [distance] [azimuth in degrees]. Needs the palette in
// textures/ of the working directory and SDL_VIDEODRIVER=offscreen. The
// camera is set here directly (a square frustum like the show's, looking at
// the fire's centre from the side and from below), since shots must not
// depend on the recorded paths.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "core/gl.h"
#include "render/fire.h"
#include "core/frame.h"
#include "tools/capture/capture.h"

static void save(const std::string &path, const Image &image)
{
    std::string error;
    if (!png_write(path, image, 6, &error)) {
        fprintf(stderr, "fire_shots: %s\n", error.c_str());
        exit(1);
    }
}

static float azimuth = 0;   // radians, about +z, 0 = looking along +y

// A sheet of frames at half size, two to a row, for viewing many at once.
static Image sheet;
static int sheet_cells = 0;

static void add_to_sheet(const Image &frame)
{
    int cx = sheet_cells % 2, cy = sheet_cells / 2;
    sheet_cells++;
    sheet.width = 1024;
    sheet.height = (sheet_cells + 1) / 2 * 384;
    sheet.rgb.resize(static_cast<size_t>(sheet.width) * sheet.height * 3, 0);
    for (int y = 0; y < 384; y++)
        for (int x = 0; x < 512; x++)
            for (int c = 0; c < 3; c++) {
                int sum = 0;
                for (int k = 0; k < 4; k++)
                    sum += frame.rgb[((2 * y + k / 2) * 1024 + 2 * x + k % 2) * 3 + c];
                sheet.rgb[((cy * 384 + y) * 1024 + cx * 512 + x) * 3 + c] = static_cast<uint8_t>(sum / 4);
            }
}

static void look(float distance, float height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 2, 3000);   // 53.13 degrees, square, stretched over 1024x768
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(sin(azimuth) * distance, -cos(azimuth) * distance, height, 0, 0, 0, 0, 0, 1);
}

static void frame(float t, float distance, float height)
{
    glViewport(0, 0, DESIGN_WIDTH, DESIGN_HEIGHT);
    glClearColor(scene_clear_colour[0], scene_clear_colour[1], scene_clear_colour[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    look(distance, height);
    frame_times.entry_time = t;
    scene_fire();
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: fire_shots <output folder> [distance] [azimuth]\n");
        return 2;
    }
    std::string out = argv[1];
    float distance = argc > 2 ? static_cast<float>(atof(argv[2])) : 40.0f;
    azimuth = argc > 3 ? static_cast<float>(atof(argv[3]) * M_PI / 180) : 0.0f;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "fire_shots: SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window *window = SDL_CreateWindow("fire", 0, 0, DESIGN_WIDTH, DESIGN_HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        fprintf(stderr, "fire_shots: GL: %s\n", SDL_GetError());
        return 1;
    }
    fetch_gl_extensions();
    fire_init();
    fire_reset(0);

    const float fps = 30;
    // A fade-in like the show's first fire entries, then a steady run.
    int shot = 0;
    std::vector<double> times;
    Image image;
    for (int f = 0; f <= 10 * fps; f++) {
        float t = f / fps;
        auto begin = std::chrono::steady_clock::now();
        frame(t, distance, 0);
        glFinish();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        if (t >= 6)
            times.push_back(ms);
        bool keep = f == 15 || f == 30 || f == 60 || f == 90 || f == 150 || f == 240 || f == 300;
        if (keep) {
            char name[64];
            snprintf(name, sizeof name, "/shot_%02d_t%04.1f_set%02d.png", shot++, t, fire.palette_index);
            read_frame(&image);
            save(out + name, image);
            if (f == 30 || f == 90 || f == 150 || f == 240)
                add_to_sheet(image);
        }
        SDL_GL_SwapWindow(window);
    }
    // From below and above at the steady state.
    frame(10.1f, distance, -15);
    read_frame(&image);
    save(out + "/shot_below.png", image);
    add_to_sheet(image);
    frame(10.2f, distance, 30);
    read_frame(&image);
    save(out + "/shot_above.png", image);
    add_to_sheet(image);
    save(out + "/sheet.png", sheet);

    std::sort(times.begin(), times.end());
    printf("frame time, steady state, 1024x768: median %.2f ms, min %.2f, max %.2f over %zu frames\n",
           times[times.size() / 2], times.front(), times.back(), times.size());
    return 0;
}
