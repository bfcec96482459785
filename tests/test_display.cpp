// test_display.cpp -- opening and closing the show's display, and a refused mode
#include <gtest/gtest.h>

#include <SDL.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/options.h"
#include "core/gl.h"
#include "core/platform.h"
#include "sound/sound.h"
#include "app/startup.h"
#include "image/texture.h"
#include "text/font.h"
#include "support/gl_env.h"   // texture_width
#include "support/x_server.h"

namespace {

TEST(Display, ARefusedModeShowsTheBoxAndOpensNothing)
{
    show_options = default_options();
    show_options.mode_switch = true;
    requested_mode = {1023, 767, 32};
    int boxes = last_message_box.count;
    EXPECT_FALSE(create_display(init_demo));
    requested_mode = {1024, 768, 32};
    show_options = default_options();
    EXPECT_EQ(last_message_box.count, boxes + 1);
    EXPECT_STREQ(last_message_box.caption, "Error");
    EXPECT_STREQ(last_message_box.text, "The requested fullscreen mode can not be set.");
    EXPECT_EQ(last_message_box.icon, MESSAGE_ICON_WARNING);
    EXPECT_EQ(display_window, nullptr);
    EXPECT_EQ(display_context, nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "the cursor stays visible";
    EXPECT_EQ(image_buffer, nullptr) << "start-up did not run";
}

TEST(Display, FindsTheShowsModeOnly)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_DisplayMode mode;
    EXPECT_TRUE(find_display_mode({1024, 768, 32}, &mode));
    EXPECT_EQ(mode.w, 1024);
    EXPECT_FALSE(find_display_mode({1024, 768, 16}, &mode));
    EXPECT_FALSE(find_display_mode({640, 480, 32}, &mode));
}

TEST(Display, TheModeSwitchOpensTheOldBorderlessFullscreenWindow)
{
    show_options = default_options();
    show_options.mode_switch = true;
    ASSERT_TRUE(create_display(init_demo));
    Uint32 flags = SDL_GetWindowFlags(display_window);
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN) << "a real mode switch";
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    destroy_display();
    shutdown_sound();
    show_options = default_options();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST(Display, OpensTheFullscreenWindowRunsStartUpAndClosesAgain)
{
    show_options = default_options();
    ASSERT_TRUE(create_display(init_demo));
    ASSERT_NE(display_window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(display_window), "Demo DOve");
    Uint32 flags = SDL_GetWindowFlags(display_window);
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP) << "the desktop's own mode";
    int w = 0, h = 0;
    SDL_GetWindowSize(display_window, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    // The window only receives the finished picture: no depth or stencil of
    // its own. (Double buffering is requested; the offscreen driver's pbuffer
    // reports a single buffer, so it is not checked here.)
    int depth = -1, stencil = -1;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(stencil, 0);
    EXPECT_NE(image_buffer, nullptr) << "start-up ran with the context current";
    EXPECT_NE(ext_active_texture, nullptr);
    EXPECT_NE(ext_blend_equation, nullptr);

    // The show draws into its own 1024x768 picture: colour, depth and stencil.
    ASSERT_NE(picture.framebuffer, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), picture.framebuffer);
    GLint red = 0, green = 0, blue = 0, depth_bits = 0, stencil_bits = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    glGetIntegerv(GL_STENCIL_BITS, &stencil_bits);
    EXPECT_EQ(red, 8);
    EXPECT_EQ(green, 8);
    EXPECT_EQ(blue, 8);
    EXPECT_EQ(depth_bits, 24);
    EXPECT_EQ(stencil_bits, 8);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);

    destroy_display();
    shutdown_sound();
    EXPECT_EQ(display_window, nullptr);
    EXPECT_EQ(display_context, nullptr);
    EXPECT_EQ(picture.framebuffer, 0u);
    EXPECT_EQ(image_buffer, nullptr);
    EXPECT_EQ(work_buffer, nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST(Display, ThePictureLandsInTheLargestCentredFourByThreeRectangle)
{
    struct { int w, h; PresentRect r; } cases[] = {
        {1024, 768,  {0, 0, 1024, 768}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {800, 800,   {0, 100, 800, 600}},
        {2560, 1600, {213, 0, 2133, 1600}},   // 16:10; the odd pixel goes right
        {1366, 768,  {171, 0, 1024, 768}},
        {641, 480,   {0, 0, 640, 480}},       // one column over: the bar is on the right
        {640, 481,   {0, 0, 640, 480}},       // one row over: the bar is on top
        {3, 1000,    {0, 499, 3, 2}},
        {0, 768,     {0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        PresentRect r = present_rect(c.w, c.h);
        EXPECT_EQ(r.x, c.r.x);
        EXPECT_EQ(r.y, c.r.y);
        EXPECT_EQ(r.width, c.r.width);
        EXPECT_EQ(r.height, c.r.height);
    }
}

TEST(Display, TheNativePictureIsTheLargestFourByThreeSizeInStepsOf16AndIsPlacedUnscaled)
{
    struct {
        int w, h;
        PictureSize native;
        PresentRect place;   // where the present puts that picture
    } cases[] = {
        {1920, 1080, {1440, 1080}, {240, 0, 1440, 1080}},
        {3840, 2160, {2880, 2160}, {480, 0, 2880, 2160}},
        {1024, 768,  {1024, 768},  {0, 0, 1024, 768}},
        {1366, 768,  {1024, 768},  {171, 0, 1024, 768}},
        {1280, 800,  {1056, 792},  {112, 4, 1056, 792}},      // 1066 wide rounds down to 1056: thin bars all round
        {800, 1000,  {800, 600},   {0, 200, 800, 600}},       // taller than 4:3: bars above and below
        {7680, 4320, {4096, 3072}, {960, 0, 5760, 4320}},     // above the largest picture: scaled up
        {600, 450,   {640, 480},   {0, 0, 600, 450}},         // below the smallest: scaled down
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        PictureSize n = native_picture_size(c.w, c.h);
        EXPECT_EQ(n.width, c.native.width);
        EXPECT_EQ(n.height, c.native.height);
        PresentRect r = picture_rect(c.w, c.h, n);
        EXPECT_EQ(r.x, c.place.x);
        EXPECT_EQ(r.y, c.place.y);
        EXPECT_EQ(r.width, c.place.width);
        EXPECT_EQ(r.height, c.place.height);
    }
    // A fixed 1024x768 picture is scaled into a large window, copied into one its own size or a few pixels larger.
    PresentRect scaled = picture_rect(1920, 1080, {1024, 768});
    EXPECT_EQ(scaled.width, 1440);
    PresentRect copied = picture_rect(1030, 772, {1024, 768});
    EXPECT_EQ(copied.x, 2);
    EXPECT_EQ(copied.y, 2);
    EXPECT_EQ(copied.width, 1024);
}

TEST(Display, SoftwareRenderersAreToldApartByTheirGlRendererString)
{
    struct {
        const char *renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", true},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},   // LLVM alone is no sign
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.renderer != nullptr ? c.renderer : "(null)");
        EXPECT_EQ(software_renderer(c.renderer), c.software);
    }
}

// An asymmetric test picture: red rises to the right, green rises upward,
// and one blue block sits off-centre near the bottom left (GL rows, bottom first).
std::vector<uint8_t> test_picture()
{
    std::vector<uint8_t> rgb(1024 * 768 * 3);
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++) {
            uint8_t *p = &rgb[(static_cast<size_t>(y) * 1024 + x) * 3];
            p[0] = static_cast<uint8_t>(x * 255 / 1023);
            p[1] = static_cast<uint8_t>(y * 255 / 767);
            p[2] = (x >= 100 && x < 260 && y >= 50 && y < 170) ? 255 : 0;
        }
    return rgb;
}

// Linear filtering of src (1024x768) at the centre of destination pixel
// (dx, dy) of a rect of size w x h: what a linear-filtered scale computes.
float bilinear(const std::vector<uint8_t> &src, int dx, int dy, int w, int h, int c)
{
    float u = (dx + 0.5f) * 1024.0f / w - 0.5f, v = (dy + 0.5f) * 768.0f / h - 0.5f;
    auto at = [&](int x, int y) {
        x = x < 0 ? 0 : x > 1023 ? 1023 : x;
        y = y < 0 ? 0 : y > 767 ? 767 : y;
        return static_cast<float>(src[(static_cast<size_t>(y) * 1024 + x) * 3 + c]);
    };
    int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    float fx = u - x0, fy = v - y0;
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

// Draws an RGB picture (bottom row first) over the whole of the show's picture, as any frame would.
void draw_into_picture(const std::vector<uint8_t> &rgb, int width, int height)
{
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2f(-1.0f, -1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

// Opens a window of each size, draws the test picture into the show's
// picture and checks what the present puts into the window: the bilinear
// scale within the tolerance, black bars, state kept. With program_expected,
// the present must draw with its GLSL program (else it may fall back).
void check_present_into_windows(bool program_expected)
{
    const std::vector<uint8_t> source = test_picture();
    struct { int w, h; float tolerance; } sizes[] = {
        {1920, 1080, 3.0f}, {800, 800, 3.0f}, {1366, 768, 3.0f}, {640, 480, 3.0f}, {1024, 768, 0.0f},
    };
    for (const auto &size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        show_options = default_options();
        show_options.window = true;
        show_options.no_sound = true;
        show_options.window_width = size.w;
        show_options.window_height = size.h;
        ASSERT_TRUE(create_display(init_demo));
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(display_window, &dw, &dh);
        ASSERT_EQ(dw, size.w);
        ASSERT_EQ(dh, size.h);
        ASSERT_EQ(picture_size.width, 1024) << "llvmpipe is a software renderer: 1024x768 unless asked";
        ASSERT_EQ(picture_size.height, 768);
        if (program_expected) {
            EXPECT_NE(picture.present_program, 0u);
        }
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "a window keeps the cursor";
        EXPECT_TRUE(SDL_GetWindowFlags(display_window) & SDL_WINDOW_RESIZABLE);

        draw_into_picture(source, 1024, 768);
        glClearColor(0.25f, 0.5f, 0.75f, 1.0f);   // the show's clear colour must survive the present

        present_picture();
        std::vector<uint8_t> window(static_cast<size_t>(dw) * dh * 3);
        auto bind_framebuffer =
            reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
        bind_framebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, dw, dh, GL_RGB, GL_UNSIGNED_BYTE, window.data());
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_FLOAT_EQ(clear[0], 0.25f);
        EXPECT_FLOAT_EQ(clear[2], 0.75f);

        PresentRect r = present_rect(dw, dh);
        int bar_pixels_not_black = 0, worst_x = -1, worst_y = -1;
        float worst = 0.0f;
        for (int y = 0; y < dh; y++)
            for (int x = 0; x < dw; x++) {
                const uint8_t *p = &window[(static_cast<size_t>(y) * dw + x) * 3];
                bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                if (!inside) {
                    bar_pixels_not_black += (p[0] | p[1] | p[2]) != 0;
                    continue;
                }
                for (int c = 0; c < 3; c++) {
                    float d = std::fabs(p[c] - bilinear(source, x - r.x, y - r.y, r.width, r.height, c));
                    if (d > worst) {
                        worst = d;
                        worst_x = x;
                        worst_y = y;
                    }
                }
            }
        EXPECT_EQ(bar_pixels_not_black, 0);
        EXPECT_LE(worst, size.tolerance + 0.5f) << "at " << worst_x << "," << worst_y;

        // The next frame draws into the picture again.
        present_frame();
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), picture.framebuffer);
        destroy_display();
        shutdown_sound();
    }
    show_options = default_options();
}

TEST(Display, PresentScalesThePictureIntoWindowsOfAnySizeWithBlackBars)
{
    check_present_into_windows(false);
}

// The same on a real X server, where the window stores blue first and Mesa's
// software renderer draws the present's quad by its fast path (the offscreen
// driver's pbuffer stores red first, where that path would swap red and
// blue: the present checks for it and draws its fixed-function quad there).
TEST(Display, PresentScalesThePictureIntoWindowsOfAnySizeOnARealXServer)
{
    XServer x;
    std::string why;
    ASSERT_TRUE(x.start(1920, 1080, false, &why)) << why;
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    check_present_into_windows(true);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Paints the window's left bar red, as if something had drawn over it.
void paint_left_bar()
{
    auto bind_framebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    bind_framebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 100, 720);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    bind_framebuffer(GL_FRAMEBUFFER, picture.framebuffer);
}

bool left_bar_is_black()
{
    auto bind_framebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    bind_framebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    uint8_t p[4] = {};
    glReadPixels(50, 360, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    bind_framebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

TEST(Display, TheBarsAreClearedInTheFewPresentsAfterAChangeOnly)
{
    show_options = default_options();
    show_options.window = true;
    show_options.no_sound = true;
    show_options.window_width = 1280;   // the picture at 960x720, bars 160 wide
    show_options.window_height = 720;
    ASSERT_TRUE(create_display(init_demo));
    // A new drawable: its first presents clear the bars, as many as the swap chain may hold.
    int clears = 0;
    for (int k = 0; k < PRESENT_BAR_CLEARS + 2; k++) {
        paint_left_bar();
        present_picture();
        clears += left_bar_is_black();
    }
    EXPECT_EQ(clears, PRESENT_BAR_CLEARS);
    paint_left_bar();
    present_picture();
    EXPECT_FALSE(left_bar_is_black()) << "no clear while nothing changes";

    present_clear_bars();   // what the main loop does on a window event
    clears = 0;
    for (int k = 0; k < PRESENT_BAR_CLEARS + 2; k++) {
        paint_left_bar();
        present_picture();
        clears += left_bar_is_black();
    }
    EXPECT_EQ(clears, PRESENT_BAR_CLEARS);
    destroy_display();
    shutdown_sound();
    show_options = default_options();
}

// Reads the window's own framebuffer (RGB, bottom row first) and binds the picture again.
std::vector<uint8_t> read_window(int width, int height)
{
    auto bind_framebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    bind_framebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    bind_framebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return pixels;
}

TEST(Display, ANativePictureIsTheWindowsOwnPixelsCopiedWithBarsAndFollowsTheWindow)
{
    show_options = default_options();
    show_options.window = true;
    show_options.no_sound = true;
    show_options.window_width = 1920;
    show_options.window_height = 1080;
    show_options.picture = PICTURE_NATIVE;
    ASSERT_TRUE(create_display(init_demo));
    ASSERT_EQ(picture_size.width, 1440);
    ASSERT_EQ(picture_size.height, 1080);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1440) << "start-up's viewport is the picture";
    EXPECT_EQ(texture_width(PICTURE_TEXTURE), 1440);
    EXPECT_EQ(bitmap_sets[FONT_RONDEL].pixels, 51) << "36 design units at 1.40625 picture pixels each";

    // Single-pixel detail that any scaling step would blur or shift:
    // a different value in every column and row, and no symmetry.
    const int w = 1440, h = 1080;
    std::vector<uint8_t> source(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t *p = &source[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>(y * 13 + (x & 3));
            p[2] = (x < 40 && y < 20) ? 255 : static_cast<uint8_t>((x ^ y) & 0x3F);
        }
    draw_into_picture(source, w, h);
    present_picture();
    std::vector<uint8_t> window = read_window(1920, 1080);
    int bars_not_black = 0, inside_differ = 0;
    for (int y = 0; y < 1080; y++)
        for (int x = 0; x < 1920; x++) {
            const uint8_t *p = &window[(static_cast<size_t>(y) * 1920 + x) * 3];
            if (x < 240 || x >= 240 + w) {
                bars_not_black += (p[0] | p[1] | p[2]) != 0;
                continue;
            }
            inside_differ += memcmp(p, &source[(static_cast<size_t>(y) * w + x - 240) * 3], 3) != 0;
        }
    EXPECT_EQ(bars_not_black, 0);
    EXPECT_EQ(inside_differ, 0) << "the picture is copied pixel for pixel, no scaling step";

    // The window is made smaller: after the next present the picture is its new native size,
    // with everything sized to the picture made again.
    SDL_SetWindowSize(display_window, 1280, 960);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(display_window, &dw, &dh);
    ASSERT_EQ(dw, 1280);
    present_frame();
    EXPECT_EQ(picture_size.width, 1280);
    EXPECT_EQ(picture_size.height, 960);
    EXPECT_EQ(texture_width(PICTURE_TEXTURE), 1280);
    EXPECT_EQ(texture_width(FIRE_TARGET_TEXTURE), 1280 / 2 + 4);
    EXPECT_EQ(bitmap_sets[FONT_RONDEL].pixels, 45);
    auto check_status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(SDL_GL_GetProcAddress("glCheckFramebufferStatus"));
    EXPECT_EQ(check_status(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    present_frame();
    EXPECT_EQ(picture_size.width, 1280) << "nothing is made again while the window keeps its size";

    destroy_display();
    shutdown_sound();
    EXPECT_EQ(picture_size.width, 1024) << "closed, the picture is the design's size again";
    show_options = default_options();
}

TEST(Display, FullscreenTogglesToAWindowAndBack)
{
    show_options = default_options();
    show_options.no_sound = true;
    ASSERT_TRUE(create_display(init_demo));
    EXPECT_EQ(SDL_GetWindowFlags(display_window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    toggle_fullscreen();
    EXPECT_EQ(SDL_GetWindowFlags(display_window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    toggle_fullscreen();
    EXPECT_EQ(SDL_GetWindowFlags(display_window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    destroy_display();
    shutdown_sound();
    show_options = default_options();
}

} // namespace
