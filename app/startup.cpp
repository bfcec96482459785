// startup.cpp -- the start-up sequence, and the scratch buffers it owns
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>

#include "core/gl.h"
#include "core/random.h"
#include "app/sound.h"
#include "camera/camera.h"
#include "image/texture.h"
#include "render/fire.h"
#include "render/mesh.h"
#include "render/warm_up.h"
#include "text/font.h"
#include "core/clock.h"

uint8_t *image_buffer = nullptr;
uint8_t *work_buffer = nullptr;
float intro_offset_x[11];
float intro_offset_y[11];

void alloc_scratch_buffers()
{
    image_buffer = static_cast<uint8_t *>(malloc(SCRATCH_BUFFER_SIZE));
    work_buffer = static_cast<uint8_t *>(malloc(SCRATCH_BUFFER_SIZE));
}

void free_scratch_buffers()
{
    if (image_buffer != nullptr)
        free(image_buffer);
    if (work_buffer != nullptr)
        free(work_buffer);
    image_buffer = nullptr;
    work_buffer = nullptr;
}

void init_camera_defaults()
{
    camera[0].angles = {4.71238f, 0.0f, 0.0f};
    camera[0].position = {0.0f, 5.0f, -10.0f};
    camera[0].fov = 53.13f;
}

void init_gl_defaults()
{
    glDepthFunc(GL_LEQUAL);
    glClearDepth(1.0);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
}

void init_identity_indices()
{
    for (uint32_t i = 0; i < LATTICE_VERTEX_COUNT; i++)
        identity_indices_lattice[i] = i;
    for (uint32_t i = 0; i < CAR_VERTEX_COUNT; i++)
        identity_indices_car[i] = i;
    init_lattice_cubes();
}

void init_intro_offsets()
{
    for (int i = 0; i < 11; i++) {
        intro_offset_x[i] = static_cast<float>(demo_rand() / 32767.0 * 1.6 - 0.8);
        intro_offset_y[i] = static_cast<float>(demo_rand() / 32767.0 * 1.6 - 0.8);
    }
}

bool init_demo()
{
    alloc_scratch_buffers();
    demo_srand(23);

    long error = sound_init();
    if (error != 0) {
        printf("%ld \n", error);
        fflush(stdout);
        exit(1);
    }
    sound_load("music/tarn_ost.mp3");

    init_camera_defaults();
    fetch_gl_extensions();
    glViewport(0, 0, 1024, 768);
    camera_set_projection(53.13f);
    init_gl_defaults();
    init_identity_indices();
    init_intro_offsets();

    load_texture_set();
    fire_init();
    fire_reset(0.0f);

    register_font_file("fonts/superhighway.ttf");
    register_font_file("fonts/rondel.ttf");
    build_bitmap_fonts();
    build_outline_fonts();
    warm_up_scenes();

    sound_play();
    clock_start();
    return true;
}
