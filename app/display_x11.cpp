// display_x11.cpp -- where an X server really has the show's window
#include "app/display.h"

#include <SDL_syswm.h>

bool x11_window_rect(SDL_Window *window, SDL_Rect *out)
{
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs info.version filled with the compiled SDL version first, or it
    // refuses.
    SDL_VERSION(&info.version);
    // Wayland or offscreen windows end here with false.
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display *x = info.info.x11.display;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x, info.info.x11.window, &attributes) == 0)
        return false;
    int root_x = 0, root_y = 0;
    Window child = 0;
    // Maps the window's own origin to root coordinates for its position on the display; width and
    // height come from the attributes.
    XTranslateCoordinates(x, info.info.x11.window, attributes.root, 0, 0, &root_x, &root_y, &child);
    *out = {root_x, root_y, attributes.width, attributes.height};
    return true;
}
