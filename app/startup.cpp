// startup.cpp -- the start-up sequence
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>

#include "app/options.h"
#include "sound/sound.h"
#include "app/warm_up.h"
#include "camera/camera.h"
#include "core/clock.h"
#include "core/frame.h"
#include "core/gl.h"
#include "core/random.h"
#include "image/texture.h"
#include "render/fire.h"
#include "render/intro.h"
#include "render/mesh.h"
#include "render/render_state.h"
#include "text/font.h"
#include "timeline/timeline.h"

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
    glViewport(0, 0, picture_size.width, picture_size.height);
    camera_set_projection(53.13f);
    init_gl_defaults();
    init_identity_indices();
    init_intro_offsets();
    timeline_start();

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
