// startup.cpp -- the start-up sequence
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>

#include "core/frame.h"
#include "core/gl.h"
#include "core/random.h"
#include "app/options.h"
#include "sound/sound.h"
#include "camera/camera.h"
#include "image/texture.h"
#include "render/fire.h"
#include "render/intro.h"
#include "render/mesh.h"
#include "app/warm_up.h"
#include "text/font.h"
#include "core/clock.h"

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

bool init_demo()
{
    alloc_scratch_buffers();
    demo_srand(23);

    // --no-sound: no output is opened and nothing is loaded; the clock is the
    // wall clock it always is, so the show keeps its timing in silence.
    if (!show_options.no_sound) {
        long error = sound_init();
        if (error != 0) {
            fprintf(stderr, "Demo DOve: no sound output; demo_dove --no-sound plays the show without sound\n");
            printf("%ld \n", error);
            fflush(stdout);
            return false;   // the caller tears the display down; the show exits 1
        }
        sound_load("music/tarn_ost.mp3");
    }

    init_camera_defaults();
    fetch_gl_extensions();
    glViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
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

    if (!show_options.no_sound)
        sound_play();
    clock_start();
    return true;
}
