// test_display.cpp -- opening and closing the show's display, and a refused mode
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstring>

#include "app/display.h"
#include "core/gl.h"
#include "core/platform.h"
#include "app/sound.h"
#include "app/startup.h"
#include "image/texture.h"

namespace {

TEST(Display, ARefusedModeShowsTheBoxAndOpensNothing)
{
    requested_mode = {1023, 767, 32};
    int boxes = last_message_box.count;
    EXPECT_FALSE(create_display());
    requested_mode = {1024, 768, 32};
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

TEST(Display, OpensTheFullscreenWindowRunsStartUpAndClosesAgain)
{
    ASSERT_TRUE(create_display());
    ASSERT_NE(display_window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(display_window), "Demo DOve");
    Uint32 flags = SDL_GetWindowFlags(display_window);
    EXPECT_TRUE(flags & SDL_WINDOW_FULLSCREEN);
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    int w = 0, h = 0;
    SDL_GetWindowSize(display_window, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    // Double buffering is requested; the offscreen driver's pbuffer reports a
    // single buffer, so only the depth and stencil sizes are checked here.
    int depth = 0, stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);
    EXPECT_NE(image_buffer, nullptr) << "start-up ran with the context current";
    EXPECT_NE(ext_active_texture, nullptr);
    EXPECT_NE(ext_blend_equation, nullptr);

    destroy_display();
    shutdown_sound();
    EXPECT_EQ(display_window, nullptr);
    EXPECT_EQ(display_context, nullptr);
    EXPECT_EQ(image_buffer, nullptr);
    EXPECT_EQ(work_buffer, nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

} // namespace
