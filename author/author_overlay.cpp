// author_overlay.cpp -- author mode's pictures: the frame held while paused, the status and notice lines, the help
#include <cstdio>

#include <SDL.h>

#include "author/author.h"
#include "camera/freefly.h"
#include "camera/path.h"
#include "core/clock.h"
#include "core/frame.h"
#include "core/gl.h"
#include "text/font.h"
#include "timeline/timeline.h"

enum { LINE_PIXELS = 20 };   // design units between overlay lines

// The paused frame's texture and the picture size it was made at: a grab
// after the picture's size changed (a native picture following the window)
// makes it again at the new size; until then the held frame is drawn
// stretched over the picture.
static struct {
    bool made;
    int width, height;   // pixels
} paused_texture = {};

static const char *const help_lines[] = {
    "author keys",
    "P  pause / resume (picture, clock and music)",
    "Page Down / Page Up  next / previous entry",
    "L  loop the current entry (free-fly sinks on L while flying)",
    "F  fly: the free-fly camera steers; F again: back to the path",
    "R  preview the recording as this entry's path, looping",
    "W  write the recording to data/paths/path_NN.txt",
    "Tab  status line     H  this help",
    "free-fly: arrows, Shift, O / L, U / J, numpad 4 6 8 2 7 1",
    "recorder: Enter record, Insert drop last, Delete clear, S keyframes.h,",
    "          Space back to the entry's start",
};

void author_overlay_text(char *out, int size)
{
    int entry = timeline.sync_index;
    const CameraPath &path = timeline_path(entry);
    int path_index = sync_table[entry].path_index & 0xFF;
    float show = static_cast<float>(clock_seconds());
    float in_entry = show - timeline.entry_start;
    snprintf(out, static_cast<size_t>(size),
             "entry %d  %s  path %02d%s  show %.2f s  entry %.2f s  pos %.2f / %d  rec %d  %s  %s%s",
             entry, scene_name(entry), path_index,
             author.previewing && timeline_hold.paths[path_index] != nullptr ? " (preview)" : "",
             static_cast<double>(show), static_cast<double>(in_entry),
             static_cast<double>(path_position(entry, in_entry)), *path.num_recs + 1, recorder.num_recs + 1,
             author.flying ? "fly" : "path", author.paused ? "paused" : "playing",
             author.looping ? " looping" : "");
}

// Design units (the pixels of a 1024x768 picture, origin bottom left) on
// core's 2D set-up: its screen box, with the modelview taking them into it; everything off that could colour
// a bitmap or the paused frame. Called inside author_after_frame's saved GL
// state; end_2d gives the matrices back.
static void begin_2d()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    gl_ortho_2d();
    glLoadIdentity();
    glTranslatef(-1.0f, -1.0f, 0.0f);
    glScalef(2.0f / static_cast<float>(DESIGN_WIDTH), 2.0f / static_cast<float>(DESIGN_HEIGHT), 1.0f);
    gl_texture_units_off();
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glViewport(0, 0, picture_size.width, picture_size.height);
}

static void end_2d()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

static void shade_box(int y, int lines)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    glBegin(GL_QUADS);
    glVertex2i(0, y);
    glVertex2i(DESIGN_WIDTH, y);
    glVertex2i(DESIGN_WIDTH, y + lines * LINE_PIXELS + 6);
    glVertex2i(0, y + lines * LINE_PIXELS + 6);
    glEnd();
    glDisable(GL_BLEND);
}

static void text_line(int x, int y, const char *text, float r, float g, float b)
{
    glColor4f(r, g, b, 1.0f);
    glRasterPos2i(x, y);
    draw_bitmap_text(FONT_ARIAL, text);
}

static void draw_status()
{
    char line[AUTHOR_TEXT_SIZE];
    author_overlay_text(line, sizeof line);
    bool notice = author.notice[0] != '\0';
    int lines = notice ? 2 : 1;
    shade_box(0, lines);
    text_line(8, 8, line, 1.0f, 1.0f, 1.0f);
    if (notice) {
        if (author.notice_is_error)
            text_line(8, 8 + LINE_PIXELS, author.notice, 1.0f, 0.45f, 0.35f);
        else
            text_line(8, 8 + LINE_PIXELS, author.notice, 0.7f, 0.9f, 1.0f);
    }
}

static void draw_help()
{
    int count = static_cast<int>(sizeof help_lines / sizeof help_lines[0]);
    int top = DESIGN_HEIGHT - 20;
    shade_box(top - count * LINE_PIXELS + 8, count);
    for (int i = 0; i < count; i++)
        text_line(16, top - (i + 1) * LINE_PIXELS + 16, help_lines[i], 1.0f, 1.0f, 0.8f);
}

static void draw_paused_frame()
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, PAUSED_FRAME_TEXTURE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f); glVertex2i(0, 0);
    glTexCoord2f(1.0f, 0.0f); glVertex2i(DESIGN_WIDTH, 0);
    glTexCoord2f(1.0f, 1.0f); glVertex2i(DESIGN_WIDTH, DESIGN_HEIGHT);
    glTexCoord2f(0.0f, 1.0f); glVertex2i(0, DESIGN_HEIGHT);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

// The paused frame's storage at the picture's size, with the texture bound.
static void make_paused_texture()
{
    glBindTexture(GL_TEXTURE_2D, PAUSED_FRAME_TEXTURE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, picture_size.width, picture_size.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    paused_texture = {true, picture_size.width, picture_size.height};
}

// Called once in author_start, inside its own saved GL state, before the
// show's start state is saved.
void author_overlay_start()
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    make_paused_texture();
    glPopAttrib();
}

void author_after_frame(bool drawn)
{
    if (drawn)
        author.entry = timeline.sync_index;
    // Everything here leaves the GL state as the show left it, so the next
    // frame is the one a full run draws.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    begin_2d();
    if (drawn && author.grab_paused_frame && paused_texture.made) {
        if (paused_texture.width != picture_size.width || paused_texture.height != picture_size.height)
            make_paused_texture();
        glBindTexture(GL_TEXTURE_2D, PAUSED_FRAME_TEXTURE);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, picture_size.width, picture_size.height);
        author.grab_paused_frame = false;
    }
    if (!drawn && paused_texture.made)
        draw_paused_frame();
    if (author.overlay)
        draw_status();
    if (author.help)
        draw_help();
    end_2d();
    glPopAttrib();
    if (!drawn)
        SDL_Delay(5);   // paused: no need to spin a shared machine
}
