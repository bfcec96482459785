// credits.cpp -- the credits scene: white bitmap lines falling down a black screen
#include "text/credits.h"

#include <cstring>

#include "core/gl.h"
#include "text/font.h"
#include "core/frame.h"

// Where the roll starts and how it moves: line 0 enters the top at 295 s. The
// step constants are the single-precision values; the arithmetic is double.
static const double CREDITS_START_TIME = 290.0;   // s, absolute: every line is above the screen
static const double CREDITS_TOP_Y = 2.0;          // y of line 0 at that time
static const double CREDITS_SPEED = 0.2f;         // units per second, downward
static const double CREDITS_LINE_STEP = 0.1f;     // units between lines
static const double CREDITS_CHAR_WIDTH = 0.02f;   // units per character, for rough centring

void scene_credits()
{
    double t = frame_times.absolute_time;
    scene_clear_colour[0] = scene_clear_colour[1] = scene_clear_colour[2] = 0.0f;

    gl_ortho_2d();
    glLoadIdentity();

    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    gl_texture_units_off();
    glBlendFunc(GL_ONE, GL_ZERO);
    glColor3f(1.0f, 1.0f, 1.0f);   // before the raster positions: it becomes the lines' colour

    // A line is drawn only while its raster position lies inside the view
    // volume, so lines appear and vanish whole at the edges. The lines on
    // screen are drawn together, in one call.
    for (int i = 0; i < CREDITS_LINE_COUNT; i++) {
        const char *line = credits_lines[i];
        int half = static_cast<int>(strlen(line)) / 2;
        double x = 0.0 - half * CREDITS_CHAR_WIDTH;
        double y = CREDITS_TOP_Y - (t - CREDITS_START_TIME) * CREDITS_SPEED + i * CREDITS_LINE_STEP;
        glRasterPos3f(static_cast<float>(x), static_cast<float>(y), 0.0f);
        queue_bitmap_text(FONT_RONDEL, line);
    }
    draw_queued_bitmap_text();
}
