// options.h -- the show's command line: one table of options, parsed once before anything opens
//
// parse_options() fills a ShowOptions from argv[1..argc-1]. It never prints
// and never exits: on a bad command line it returns OPTIONS_BAD and leaves one
// line naming the offending option in options_error. main() prints --help and
// --version texts and exits 2 after a bad line. Every field has the value the
// show had before it had a command line when no option is given.
#pragma once

// The picture's size (app/display.h): chosen by the GL renderer (native on a
// GPU, 1024x768 on a software renderer), the drawable's own pixels, or fixed.
enum PictureChoice { PICTURE_BY_RENDERER = 0, PICTURE_NATIVE = 1, PICTURE_FIXED = 2 };

struct ShowOptions {
    bool help;            // --help
    bool version;         // --version
    bool window;          // --window [WxH]: a resizable, decorated window instead of fullscreen
    int window_width;     // pixels; 1024 unless --window WxH
    int window_height;    // pixels; 768 unless --window WxH
    bool mode_switch;     // --mode-switch: switch the display itself to 1024x768 instead of scaling the picture
    PictureChoice picture;            // --picture native|WxH
    int picture_width, picture_height;   // pixels, for PICTURE_FIXED: 4:3 (picture_size_allowed)
    bool no_sound;        // --no-sound: play silently on the wall clock
    bool no_vsync;        // --no-vsync: no frame pacing (for benchmarks)
    bool author;          // --author: author mode
    int author_entry;     // --entry N: 0..86, or -1 when not given
    float author_at;      // --at SECONDS: show time, or -1 when not given
};

enum OptionsResult { OPTIONS_OK = 0, OPTIONS_BAD = 2 };

extern ShowOptions show_options;     // what the running show was started with
extern char options_error[256];      // the one line describing the last bad command line

// The defaults: fullscreen at the desktop's resolution, with sound and pacing.
ShowOptions default_options();
// "WxH" (or "WXH"), both sides 64..16384, the whole text; false otherwise.
bool parse_size(const char *text, int *width, int *height);
OptionsResult parse_options(int argc, const char *const *argv, ShowOptions *out);
// The --help text, one option a line, ending in a newline.
const char *options_help_text();
const char *show_version_text();
