// display.cpp -- the window, the GL context, the picture framebuffer, its size and its present step
#include "app/display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/options.h"
#include "core/frame.h"
#include "core/gl.h"
#include "core/gl_program.h"
#include "core/platform.h"
#include "image/texture.h"
#include "render/fire_sprite.h"
#include "text/font.h"

DisplayMode requested_mode = {DESIGN_WIDTH, DESIGN_HEIGHT, 32};
SDL_Window *display_window = nullptr;
SDL_GLContext display_context = nullptr;
PictureTarget picture = {};
PresentState presenting = {};
WindowPlacement placement = {};

// The framebuffer-object entry points (OpenGL 3.0 / ARB_framebuffer_object),
// fetched once the context is current.
static struct {
    PFNGLGENFRAMEBUFFERSPROC gen_framebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC delete_framebuffers;
    PFNGLBINDFRAMEBUFFERPROC bind_framebuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC check_framebuffer_status;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebuffer_renderbuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebuffer_texture_2d;
    PFNGLGENRENDERBUFFERSPROC gen_renderbuffers;
    PFNGLDELETERENDERBUFFERSPROC delete_renderbuffers;
    PFNGLBINDRENDERBUFFERPROC bind_renderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbuffer_storage;
    PFNGLBLITFRAMEBUFFERPROC blit_framebuffer;
    PFNGLFRAMEBUFFERPARAMETERIPROC framebuffer_parameter;   // null without MESA_framebuffer_flip_y
} fbo;

#ifndef GL_FRAMEBUFFER_FLIP_Y_MESA
#define GL_FRAMEBUFFER_FLIP_Y_MESA 0x8BBB
#endif

static bool mode_matches(const DisplayMode &mode, const SDL_DisplayMode &candidate)
{
    // 32 bits per pixel: four bytes per pixel, as XRGB8888 and ARGB8888 are.
    int bits = SDL_BYTESPERPIXEL(candidate.format) * 8;
    return candidate.w == mode.width && candidate.h == mode.height && bits == mode.bits_per_pixel;
}

bool find_display_mode(const DisplayMode &mode, SDL_DisplayMode *out)
{
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; i++) {
        SDL_DisplayMode candidate;
        if (SDL_GetDisplayMode(0, i, &candidate) == 0 && mode_matches(mode, candidate)) {
            *out = candidate;
            return true;
        }
    }
    // Some drivers (the offscreen one among them) list no modes but the desktop's.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && mode_matches(mode, desktop)) {
        *out = desktop;
        return true;
    }
    return false;
}

PresentRect present_rect(int drawable_width, int drawable_height)
{
    if (drawable_width < 1 || drawable_height < 1)
        return {0, 0, 0, 0};
    // Wider than 4:3 (w * 3 >= h * 4): full height, bars left and right.
    int64_t w = drawable_width, h = drawable_height;
    int64_t width = w, height = h;
    if (w * 3 >= h * 4)
        width = h * 4 / 3;
    else
        height = w * 3 / 4;
    return {static_cast<int>((w - width) / 2), static_cast<int>((h - height) / 2), static_cast<int>(width),
            static_cast<int>(height)};
}

PictureSize native_picture_size(int drawable_width, int drawable_height)
{
    PresentRect r = present_rect(drawable_width, drawable_height);
    int width = r.width / NATIVE_PICTURE_STEP * NATIVE_PICTURE_STEP;
    width = width < PICTURE_MIN_WIDTH ? PICTURE_MIN_WIDTH : width > PICTURE_MAX_WIDTH ? PICTURE_MAX_WIDTH : width;
    return {width, width * 3 / 4};
}

PresentRect picture_rect(int drawable_width, int drawable_height, PictureSize size)
{
    PresentRect r = present_rect(drawable_width, drawable_height);
    if (size.width <= r.width && size.height <= r.height && r.width - size.width < NATIVE_PICTURE_STEP)
        return {r.x + (r.width - size.width) / 2, r.y + (r.height - size.height) / 2, size.width, size.height};
    return r;
}

bool software_renderer(const char *gl_renderer)
{
    static const char *const software[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};
    size_t length = gl_renderer != nullptr ? strlen(gl_renderer) : 0;
    for (const char *name : software) {
        size_t n = strlen(name);
        for (size_t at = 0; at + n <= length; at++)
            if (strncasecmp(gl_renderer + at, name, n) == 0)
                return true;
    }
    return false;
}

static bool fetch_framebuffer_entry_points()
{
    return gl_fetch(&fbo.gen_framebuffers, "glGenFramebuffers") &&
           gl_fetch(&fbo.delete_framebuffers, "glDeleteFramebuffers") &&
           gl_fetch(&fbo.bind_framebuffer, "glBindFramebuffer") &&
           gl_fetch(&fbo.check_framebuffer_status, "glCheckFramebufferStatus") &&
           gl_fetch(&fbo.framebuffer_renderbuffer, "glFramebufferRenderbuffer") &&
           gl_fetch(&fbo.framebuffer_texture_2d, "glFramebufferTexture2D") &&
           gl_fetch(&fbo.gen_renderbuffers, "glGenRenderbuffers") &&
           gl_fetch(&fbo.delete_renderbuffers, "glDeleteRenderbuffers") &&
           gl_fetch(&fbo.bind_renderbuffer, "glBindRenderbuffer") &&
           gl_fetch(&fbo.renderbuffer_storage, "glRenderbufferStorage") &&
           gl_fetch(&fbo.blit_framebuffer, "glBlitFramebuffer");
}

// The picture's colour texture and depth and stencil renderbuffer at
// picture_size, made or made again; the texture binding is left as found.
static void make_picture_storage()
{
    // The colour is a texture, so that the present can draw it as a quad.
    // It is stored blue, green, red, alpha (the unsized internal format takes
    // the layout of the data format named): Mesa's software renderer draws a
    // linear-filtered quad from such a texture by a fast path of its own,
    // about twice as fast as from red, green, blue, when a GLSL program draws
    // it into a window without depth. Its alpha means nothing (display.h).
    glPushAttrib(GL_TEXTURE_BIT);
    glBindTexture(GL_TEXTURE_2D, picture.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture_size.width, picture_size.height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPopAttrib();
    fbo.bind_renderbuffer(GL_RENDERBUFFER, picture.depth_stencil);
    fbo.renderbuffer_storage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, picture_size.width, picture_size.height);
    fbo.bind_renderbuffer(GL_RENDERBUFFER, 0);
}

// True when the bound picture framebuffer can be drawn into; says why on standard error when not.
static bool picture_complete()
{
    GLenum status = fbo.check_framebuffer_status(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    fprintf(stderr, "Demo DOve: the %dx%d picture framebuffer is incomplete (status 0x%04x)\n", picture_size.width,
            picture_size.height, status);
    return false;
}

// The present's programs: the picture's colour at texture coordinates given
// with the quad's corners in normalised device coordinates, alpha 1 (the
// picture's own alpha means nothing). The second takes the colour with red
// and blue exchanged: Mesa 22's software renderer, on the fast path it takes
// for this quad, hands the shader a blue-first texture's texels with red and
// blue exchanged, and the second program gives the true colours there.
// choose_present_program() takes the first that draws the picture's colours.
// Their vertex stage is GL_PROGRAM_QUAD_VERTEX_SHADER.

static const char *const PRESENT_FRAGMENT_SHADERS[] = {
    "#version 120\n"
    "uniform sampler2D picture;\n"
    "varying vec2 uv;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = vec4(texture2D(picture, uv).rgb, 1.0);\n"
    "}\n",
    "#version 120\n"
    "uniform sampler2D picture;\n"
    "varying vec2 uv;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = vec4(texture2D(picture, uv).bgr, 1.0);\n"
    "}\n",
};

static unsigned choose_present_program();

// Makes the picture framebuffer at picture_size, clears it to black and binds
// it for drawing and reading. Says why on standard error and returns false
// when it cannot.
static bool create_picture()
{
    if (!fetch_framebuffer_entry_points()) {
        fprintf(stderr, "Demo DOve: the OpenGL driver has no framebuffer objects (OpenGL 3.0 or "
                        "ARB_framebuffer_object is needed)\n");
        return false;
    }
    picture.colour = PICTURE_TEXTURE;
    GLuint renderbuffer = 0;
    fbo.gen_renderbuffers(1, &renderbuffer);
    picture.depth_stencil = renderbuffer;
    make_picture_storage();

    GLuint framebuffer = 0;
    fbo.gen_framebuffers(1, &framebuffer);
    picture.framebuffer = framebuffer;
    fbo.bind_framebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    fbo.framebuffer_texture_2d(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.colour, 0);
    fbo.framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, picture.depth_stencil);
    // Mesa keeps a window's pixels top row first and a framebuffer object's
    // bottom row first, and rasterises each in its own memory order, so a
    // triangle edge or a texture coordinate can round one way in a window and
    // the other in an object. Where the driver can store the picture in the
    // window's order, it does, and the picture is pixel for pixel the frame a
    // window would hold (what GL reads and copies is the same either way;
    // only sampling the colour texture sees its rows top first).
    fbo.framebuffer_parameter = nullptr;
    if (SDL_GL_ExtensionSupported("GL_MESA_framebuffer_flip_y") &&
        gl_fetch(&fbo.framebuffer_parameter, "glFramebufferParameteri"))
        fbo.framebuffer_parameter(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
    if (!picture_complete())
        return false;
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    picture.present_program = choose_present_program();
    // The very first present shows a picture nothing has been drawn into yet: black.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    presenting = {};
    return true;
}

static void destroy_picture()
{
    if (picture.framebuffer != 0) {
        GLuint framebuffer = picture.framebuffer;
        fbo.bind_framebuffer(GL_FRAMEBUFFER, 0);
        fbo.delete_framebuffers(1, &framebuffer);
    }
    if (picture.depth_stencil != 0) {
        GLuint renderbuffer = picture.depth_stencil;
        fbo.delete_renderbuffers(1, &renderbuffer);
    }
    if (picture.colour != 0) {
        GLuint texture = picture.colour;
        glDeleteTextures(1, &texture);
    }
    picture = {};
    picture_size = {DESIGN_WIDTH, DESIGN_HEIGHT};
}

static void set_cursor_for_fullscreen(bool fullscreen)
{
    SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
}

static bool display_bounds(SDL_Rect *bounds)
{
    int index = SDL_GetWindowDisplayIndex(display_window);
    return index >= 0 && SDL_GetDisplayBounds(index, bounds) == 0;
}

// Borderless over the whole display, outside SDL's fullscreen (which is only
// a request to a window manager).
static void cover_display_by_hand(const SDL_Rect &bounds)
{
    SDL_SetWindowFullscreen(display_window, 0);
    SDL_SetWindowBordered(display_window, SDL_FALSE);
    SDL_SetWindowPosition(display_window, bounds.x, bounds.y);
    SDL_SetWindowSize(display_window, bounds.w, bounds.h);
    SDL_RaiseWindow(display_window);
    placement.covering = true;
}

// Waits what is left of FULLSCREEN_ANSWER_MS since the window was shown (at
// SDL tick shown_ms) for the X server to have it over the display. True when
// it has, or when the window is not an X11 one (SDL's fullscreen then
// stands); false when nothing answered.
static bool fullscreen_answered(const SDL_Rect &bounds, uint32_t shown_ms)
{
    for (;;) {
        SDL_Rect window;
        if (!x11_window_rect(display_window, &window) || SDL_RectEquals(&window, &bounds))
            return true;
        if (SDL_TICKS_PASSED(SDL_GetTicks(), shown_ms + FULLSCREEN_ANSWER_MS))
            return false;
        SDL_Delay(10);
    }
}

// Fullscreen at the desktop's resolution: placed by hand where no window manager answered.
static void check_fullscreen_placement(uint32_t shown_ms)
{
    SDL_Rect bounds;
    if (!display_bounds(&bounds) || fullscreen_answered(bounds, shown_ms))
        return;
    fprintf(stderr, "Demo DOve: no window manager answered the fullscreen request; the window covers the "
                    "%dx%d display by itself\n", bounds.w, bounds.h);
    placement.by_hand = true;
    cover_display_by_hand(bounds);
}

// The picture's size for show_options.picture, with the context current (the
// renderer decides the default) and the window made (native follows its drawable).
static void choose_picture_size()
{
    const ShowOptions &o = show_options;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(display_window, &width, &height);
    const char *renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    picture.native = o.picture == PICTURE_NATIVE || (o.picture == PICTURE_BY_RENDERER && !software_renderer(renderer));
    if (o.picture == PICTURE_FIXED)
        picture_size = {o.picture_width, o.picture_height};
    else if (picture.native)
        picture_size = native_picture_size(width, height);
    else
        picture_size = {DESIGN_WIDTH, DESIGN_HEIGHT};
}

// Releases what create_display made so far, in teardown order, after a failure.
static void abandon_display()
{
    if (display_context != nullptr) {
        destroy_picture();
        SDL_GL_MakeCurrent(display_window, nullptr);
        SDL_GL_DeleteContext(display_context);
    }
    display_context = nullptr;
    if (display_window != nullptr)
        SDL_DestroyWindow(display_window);
    display_window = nullptr;
    SDL_ShowCursor(SDL_ENABLE);
}

// Drivers that show nothing: SDL falls back to them when no display answers.
static bool is_headless_driver(const char *driver)
{
    return driver == nullptr || strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0 ||
           strcmp(driver, "evdev") == 0;
}

// Starts SDL's video on a real display. Named on purpose in SDL_VIDEODRIVER,
// any driver is taken as it is. Otherwise SDL would fall back to a headless
// driver when no display answers -- the show would then play invisibly -- so
// that is refused; a server that refused one connection is asked twice more,
// 150 ms apart, so the answer comes within a second.
bool open_video()
{
    const char *asked = getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && asked[0] != '\0') {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0)
            return true;
        fprintf(stderr, "Demo DOve: the display driver SDL_VIDEODRIVER=%s cannot start: %s\n", asked, SDL_GetError());
        return false;
    }
    for (int attempt = 0; attempt < 3; attempt++) {
        if (attempt > 0)
            SDL_Delay(150);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            continue;
        if (!is_headless_driver(SDL_GetCurrentVideoDriver()))
            return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    fprintf(stderr, "Demo DOve: no display: neither X11 nor Wayland answered (DISPLAY=%s, WAYLAND_DISPLAY=%s)\n",
            getenv("DISPLAY") != nullptr ? getenv("DISPLAY") : "unset",
            getenv("WAYLAND_DISPLAY") != nullptr ? getenv("WAYLAND_DISPLAY") : "unset");
    return false;
}

bool create_display(DisplayStart start)
{
    // The window class: desktops group and match the window by it (X11 WM_CLASS, Wayland app id).
    setenv("SDL_VIDEO_X11_WMCLASS", "Demo DOve", 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "Demo DOve", 1);
    SDL_SetHint(SDL_HINT_APP_NAME, "Demo DOve");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!open_video())
        return false;   // open_video said why

    const ShowOptions &o = show_options;
    placement = {};
    SDL_DisplayMode mode;
    if (o.mode_switch && !find_display_mode(requested_mode, &mode)) {
        show_message_box("The requested fullscreen mode can not be set.", "Error", MESSAGE_ICON_WARNING);
        return false;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The window only ever receives the finished picture: no depth or
    // stencil of its own (the picture has both), which also lets a software
    // renderer take its fast path for the present.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    int width = DESIGN_WIDTH, height = DESIGN_HEIGHT;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (o.mode_switch) {
        flags |= SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS;
        width = requested_mode.width;
        height = requested_mode.height;
        x = y = 0;
    } else if (o.window) {
        flags |= SDL_WINDOW_RESIZABLE;
        width = o.window_width;
        height = o.window_height;
    } else {
        // The window takes the desktop's size; 1024x768 is its size once F11 leaves fullscreen.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE;
    }
    bool fullscreen = !o.window;
    set_cursor_for_fullscreen(fullscreen);

    display_window = SDL_CreateWindow("Demo DOve", x, y, width, height, flags);
    if (display_window == nullptr) {
        fprintf(stderr, "Demo DOve: the window cannot be created: %s\n", SDL_GetError());
        abandon_display();
        return false;
    }
    if (o.mode_switch && SDL_SetWindowDisplayMode(display_window, &mode) != 0)
        fprintf(stderr, "Demo DOve: the display mode is not switched: %s\n", SDL_GetError());

    display_context = SDL_GL_CreateContext(display_window);
    if (display_context == nullptr) {
        fprintf(stderr, "Demo DOve: no OpenGL context: %s\n", SDL_GetError());
        abandon_display();
        return false;
    }
    SDL_GL_MakeCurrent(display_window, display_context);
    SDL_GL_SetSwapInterval(0);   // no frame pacing: the show follows the clock
    fetch_gl_extensions();       // the present's check below draws with them, before start-up
    choose_picture_size();
    if (!create_picture()) {
        abandon_display();
        return false;
    }

    SDL_ShowWindow(display_window);
    SDL_RaiseWindow(display_window);
    uint32_t shown_ms = SDL_GetTicks();

    if (!start()) {
        destroy_display();   // the desktop comes back before the show exits
        return false;
    }
    if (!o.window && !o.mode_switch)
        check_fullscreen_placement(shown_ms);   // start-up gave a window manager time to answer
    return true;
}

void destroy_display()
{
    free_scratch_buffers();
    if (display_window != nullptr)
        SDL_SetWindowFullscreen(display_window, 0);   // the desktop mode comes back
    SDL_ShowCursor(SDL_ENABLE);
    if (display_context != nullptr)
        destroy_picture();
    SDL_GL_MakeCurrent(display_window, nullptr);
    if (display_context != nullptr)
        SDL_GL_DeleteContext(display_context);
    display_context = nullptr;
    if (display_window != nullptr)
        SDL_DestroyWindow(display_window);
    display_window = nullptr;
}

void present_clear_bars()
{
    presenting.bar_clears_left = PRESENT_BAR_CLEARS;
}

// The picture as one linear-filtered quad over the rectangle r of the bound
// framebuffer, drawn by program (0: fixed function). Changes GL state:
// present_picture saves and restores it.
static void draw_picture_quad(const PresentRect &r, unsigned program)
{
    glViewport(r.x, r.y, r.width, r.height);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, picture.colour);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Sampled as a texture, a picture stored top row first (flip-y) is upside down.
    float bottom = fbo.framebuffer_parameter != nullptr ? 1.0f : 0.0f, top = 1.0f - bottom;
    gl_program_use(program);   // 0: the texture environment above
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, bottom);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, bottom);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, top);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, top);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    gl_program_use(0);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
}

// True when program, drawing the present's quad, puts the picture's colours
// into this window. Checked as the show uses it: the picture cleared to red
// is presented magnified, at its own size and minified into the window's
// lower-left corner and read back there. Leaves the picture bound for
// drawing and reading, its colour undefined, every other state as found; the
// bars are cleared by the first presents.
static bool present_keeps_colours(unsigned program)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    fbo.bind_framebuffer(GL_FRAMEBUFFER, 0);
    GLint window_buffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &window_buffer);
    glReadBuffer(static_cast<GLenum>(window_buffer));
    const int w = picture_size.width, h = picture_size.height;
    const PresentRect rects[] = {{0, 0, w * 2, h * 2}, {0, 0, w * 3 / 4, h * 3 / 4}, {0, 0, w / 3, h / 3}};
    bool kept = true;
    for (const PresentRect &r : rects) {
        draw_picture_quad(r, program);
        uint8_t pixel[4] = {};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        kept = kept && pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
    }
    fbo.bind_framebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glPopAttrib();
    return kept;
}

static unsigned choose_present_program()
{
    const char *user = "Demo DOve: the present (a fixed-function quad instead)";
    for (const char *fragment : PRESENT_FRAGMENT_SHADERS) {
        unsigned program = gl_program_link(GL_PROGRAM_QUAD_VERTEX_SHADER, fragment, user);
        if (program == 0)
            return 0;   // said why
        if (present_keeps_colours(program))
            return program;
        gl_program_delete(program);
    }
    fprintf(stderr, "%s: no program of the present draws the picture's colours in this window\n", user);
    return 0;
}

void present_picture()
{
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(display_window, &width, &height);
    PresentRect r = picture_rect(width, height, picture_size);
    PresentState &p = presenting;
    if (width != p.drawable_width || height != p.drawable_height) {
        p.drawable_width = width;
        p.drawable_height = height;
        present_clear_bars();
    }

    // Everything the present changes is put back, so the show's next frame
    // starts from the state its last one left. The state is saved and
    // restored with the picture bound, whose draw buffer it holds.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    fbo.bind_framebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (p.bar_clears_left > 0) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        p.bar_clears_left--;
    }
    if (r.width == picture_size.width && r.height == picture_size.height) {
        // No scaling: a plain copy, which the driver does fastest.
        fbo.blit_framebuffer(0, 0, r.width, r.height, r.x, r.y, r.x + r.width, r.y + r.height, GL_COLOR_BUFFER_BIT,
                             GL_NEAREST);
    } else if (r.width > 0 && r.height > 0) {
        draw_picture_quad(r, picture.present_program);
    }
    fbo.bind_framebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glPopAttrib();
}

void present_frame()
{
    if (picture.framebuffer != 0)
        present_picture();
    SDL_GL_SwapWindow(display_window);   // a test's bare window holds its frame already
    // A native picture follows the drawable the present just found (a
    // minimised window's empty drawable keeps the picture as it is).
    const PresentState &p = presenting;
    if (picture.native && p.drawable_width > 0 && p.drawable_height > 0) {
        PictureSize native = native_picture_size(p.drawable_width, p.drawable_height);
        if (native.width != picture_size.width || native.height != picture_size.height)
            resize_picture(native.width, native.height);
    }
}

void resize_picture(int width, int height)
{
    PictureSize before = picture_size;
    picture_size = {width, height};
    make_picture_storage();
    if (!picture_complete()) {
        // The driver refused the size (said above): the picture keeps the
        // size it had, and stops following the window rather than asking again every frame.
        fprintf(stderr, "Demo DOve: the picture stays %dx%d and no longer follows the window\n", before.width,
                before.height);
        picture_size = before;
        make_picture_storage();
        picture.native = false;
        return;
    }
    fire_sprite_resize();
    resize_bitmap_fonts();
    present_clear_bars();
}

void toggle_fullscreen()
{
    bool fullscreen = placement.covering || (SDL_GetWindowFlags(display_window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (fullscreen) {
        SDL_SetWindowFullscreen(display_window, 0);
        SDL_SetWindowBordered(display_window, SDL_TRUE);
        SDL_SetWindowResizable(display_window, SDL_TRUE);
        if (placement.covering) {
            SDL_SetWindowSize(display_window, DESIGN_WIDTH, DESIGN_HEIGHT);
            SDL_SetWindowPosition(display_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            placement.covering = false;
        }
    } else if (placement.by_hand) {
        SDL_Rect bounds;
        if (display_bounds(&bounds))
            cover_display_by_hand(bounds);
    } else {
        SDL_SetWindowFullscreen(display_window, show_options.mode_switch ? SDL_WINDOW_FULLSCREEN
                                                                         : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    set_cursor_for_fullscreen(!fullscreen);
}
