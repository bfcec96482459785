// intro.cpp -- the intro scene: texture flashes at fixed times, then eight growing title words
#include "render/intro.h"

#include "core/gl.h"
#include "core/random.h"
#include "render/render_state.h"
#include "text/font.h"
#include "core/frame.h"

float title_start = 0.0f;
int32_t title_index = 0;

static const float FLASH_A_SECONDS = 0.12f;
static const float FLASH_B_SECONDS = 0.05f;
static const float TITLE_TRIGGER_SECONDS = 0.05f;
static const float TITLES_FROM = 40.0f;   // s: no word is drawn before

// Flash n: tex7 shifted by the n-th random offset, multiplied by one of the
// three cube images in turn.
static void draw_flash(int n)
{
    gl_ortho_2d();
    glDisable(GL_BLEND);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    apply_render_state(render_states[RS_FLASH_BASE]);
    float ox = intro_offset_x[n], oy = intro_offset_y[n];
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f); glVertex3f(ox - 2.0f, oy - 2.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f); glVertex3f(ox + 2.0f, oy - 2.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f); glVertex3f(ox + 2.0f, oy + 2.0f, 0.0f);
    glTexCoord2f(0.0f, 0.0f); glVertex3f(ox - 2.0f, oy + 2.0f, 0.0f);
    glEnd();

    apply_render_state(render_states[RS_FLASH_OVERLAY + n % 3]);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f); glVertex3f(-1.0f, -1.0f, 0.5f);
    glTexCoord2f(1.0f, 1.0f); glVertex3f(1.0f, -1.0f, 0.5f);
    glTexCoord2f(1.0f, 0.0f); glVertex3f(1.0f, 1.0f, 0.5f);
    glTexCoord2f(0.0f, 0.0f); glVertex3f(-1.0f, 1.0f, 0.5f);
    glEnd();
}

static void draw_flashes(const float *times, float seconds, float t)
{
    for (int n = 0; n < 11; n++)
        if (times[n] <= t && t <= times[n] + seconds)
            draw_flash(n);
}

void scene_intro()
{
    float t = frame_times.entry_time;
    scene_clear_colour[0] = scene_clear_colour[1] = scene_clear_colour[2] = 0.0f;
    glEnable(GL_DEPTH_TEST);

    draw_flashes(flash_times_a, FLASH_A_SECONDS, t);
    draw_flashes(flash_times_b, FLASH_B_SECONDS, t);

    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -10.0f);
    if (t < TITLES_FROM)
        return;

    // A word grows by one unit of scale per second from its trigger; a frame
    // inside a trigger window restarts the growth with that word.
    float scale = t - title_start;
    for (int j = 0; j < 8; j++) {
        if (title_times[j] <= t && t <= title_times[j] + TITLE_TRIGGER_SECONDS) {
            title_start = t;
            scale = 0.0f;
            title_index = j;
        }
    }
    glScalef(scale, scale, scale);
    glTranslatef(0.0f, -0.25f, 0.0f);
    apply_render_state(render_states[RS_TITLE]);
    glDisable(GL_BLEND);
    draw_text_centred(outline_font_base[FONT_ARIAL], outline_glyph_metrics[FONT_ARIAL], title_words[title_index]);
}

float intro_offset_x[11];
float intro_offset_y[11];

void init_intro_offsets()
{
    for (int i = 0; i < 11; i++) {
        intro_offset_x[i] = static_cast<float>(demo_rand() / 32767.0 * 1.6 - 0.8);
        intro_offset_y[i] = static_cast<float>(demo_rand() / 32767.0 * 1.6 - 0.8);
    }
}
