// intro.cpp -- the intro scene: texture flashes at fixed times, then eight growing title words
#include "render/intro.h"

#include "core/gl.h"
#include "core/random.h"
#include "render/render_state.h"
#include "text/font.h"
#include "core/frame.h"

IntroTitle intro_title = {0.0f, 0};

static const float FLASH_A_SECONDS = 0.12f;
static const float FLASH_B_SECONDS = 0.05f;
static const float TITLE_TRIGGER_SECONDS = 0.05f;
static const float TITLES_FROM = 40.0f;   // s: no word is drawn before

// Flash n: tex7 shifted by the n-th random offset, multiplied by one of the
// three cube images in turn, in one pass: unit 0 replaces with tex7 over the
// shifted quad, unit 1 modulates by the cube image, whose coordinates span
// the screen (generated from the vertex position: s = (x + 1) / 2,
// t = (1 - y) / 2). The quad is opaque and covers the whole screen.
static void draw_flash(int n)
{
    static const float S_PLANE[4] = {0.5f, 0.0f, 0.0f, 0.5f};
    static const float T_PLANE[4] = {0.0f, -0.5f, 0.0f, 0.5f};
    gl_ortho_2d();
    glDisable(GL_BLEND);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    apply_render_state(render_states[RS_FLASH_BASE]);   // returns with unit 1 active
    const RenderState &overlay = render_states[RS_FLASH_OVERLAY + n % 3];
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_S, GL_OBJECT_PLANE, S_PLANE);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, T_PLANE);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<float>(overlay.tex_env[0]));
    glBindTexture(GL_TEXTURE_2D, overlay.texture[0]);
    glEnable(GL_TEXTURE_2D);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<float>(overlay.wrap[0]));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<float>(overlay.wrap[0]));

    float ox = intro_offset_x[n], oy = intro_offset_y[n];
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f); glVertex3f(ox - 2.0f, oy - 2.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f); glVertex3f(ox + 2.0f, oy - 2.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f); glVertex3f(ox + 2.0f, oy + 2.0f, 0.0f);
    glTexCoord2f(0.0f, 0.0f); glVertex3f(ox - 2.0f, oy + 2.0f, 0.0f);
    glEnd();

    // Unit 1 back to untextured without generation, as every record expects it.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
}

// The flash drawn last in a frame is the only one seen: each covers the
// whole screen opaquely. List b is drawn after list a, later numbers after
// earlier ones. Returns -1 when no flash is open at t.
int intro_visible_flash(float t)
{
    int last = -1;
    for (int n = 0; n < 11; n++)
        if (flash_times_a[n] <= t && t <= flash_times_a[n] + FLASH_A_SECONDS)
            last = n;
    for (int n = 0; n < 11; n++)
        if (flash_times_b[n] <= t && t <= flash_times_b[n] + FLASH_B_SECONDS)
            last = n;
    return last;
}

void scene_intro()
{
    float t = frame_times.entry_time;
    scene_clear_colour[0] = scene_clear_colour[1] = scene_clear_colour[2] = 0.0f;
    glEnable(GL_DEPTH_TEST);

    int flash = intro_visible_flash(t);
    if (flash >= 0)
        draw_flash(flash);

    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -10.0f);
    if (t < TITLES_FROM)
        return;

    // A word grows by one unit of scale per second from its trigger; a frame
    // inside a trigger window restarts the growth with that word.
    float scale = t - intro_title.start;
    for (int j = 0; j < 8; j++) {
        if (title_times[j] <= t && t <= title_times[j] + TITLE_TRIGGER_SECONDS) {
            intro_title.start = t;
            scale = 0.0f;
            intro_title.index = j;
        }
    }
    glScalef(scale, scale, scale);
    glTranslatef(0.0f, -0.25f, 0.0f);
    apply_render_state(render_states[RS_TITLE]);
    glDisable(GL_BLEND);
    draw_text_centred(outline_font_base[FONT_ARIAL], outline_glyph_metrics[FONT_ARIAL], title_words[intro_title.index]);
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
