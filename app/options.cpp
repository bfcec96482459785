// options.cpp -- the command-line table and its parser
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "timeline/timeline.h"

// Starts out as default_options() through static initialization; parse_options writes only through
// its out pointer, never to this variable.
ShowOptions show_options = default_options();
// Cleared at the start of each parse_options call and filled by bad() or snprintf, so it holds at
// most 255 characters plus the terminator.
char options_error[256];

// Decides how parse_options treats the next argv entry: ARG_NONE never takes it, ARG_OPTIONAL_SIZE
// takes it only when it exists and does not start with '-', and the other kinds require it.
enum OptionArgument { ARG_NONE, ARG_OPTIONAL_SIZE, ARG_PICTURE, ARG_INT, ARG_SECONDS };

struct OptionRow {
    const char *name;
    OptionArgument argument;
    const char *metavar;
    const char *help;
};

// The one table behind both the name lookup in parse_options and options_help_text; a new ARG_NONE
// row also needs its own branch in apply_flag, since parse_options does not look at apply_flag's
// result.
static const OptionRow option_rows[] = {
    // name             argument           metavar    help
    {"--window",      ARG_OPTIONAL_SIZE, "[WxH]",   "play in a resizable window, 1024x768 unless given"},
    {"--mode-switch", ARG_NONE,          "",        "switch the display itself to 1024x768 instead of scaling"},
    {"--picture",     ARG_PICTURE,       "native|WxH", "the picture's size: the display's own pixels, or a 4:3 size;\n"
                                                    "                         default native, 1024x768 on a software renderer"},
    {"--no-sound",    ARG_NONE,          "",        "play without sound, on the wall clock"},
    {"--no-vsync",    ARG_NONE,          "",        "draw frames as fast as possible (for benchmarks)"},
    {"--author",      ARG_NONE,          "",        "author mode: seek, pause, loop, fly and record camera paths"},
    {"--entry",       ARG_INT,           "N",       "with --author: start at entry N (0..86)"},
    {"--at",          ARG_SECONDS,       "SECONDS", "with --author: start at this show time"},
    {"--version",     ARG_NONE,          "",        "print the version and exit"},
    {"--help",        ARG_NONE,          "",        "print this text and exit"},
};
enum { OPTION_ROW_COUNT = sizeof option_rows / sizeof option_rows[0] };

ShowOptions default_options()
{
    ShowOptions o = {};
    o.window_width = DESIGN_WIDTH;
    o.window_height = DESIGN_HEIGHT;
    o.picture = PICTURE_BY_RENDERER;
    o.author_entry = -1;
    o.author_at = -1.0f;
    return o;
}

// format must hold exactly one %s, which receives what.
static OptionsResult bad(const char *format, const char *what)
{
    snprintf(options_error, sizeof options_error, format, what);
    return OPTIONS_BAD;
}

// "WxH" with both sides 64..16384.
bool parse_size(const char *text, int *width, int *height)
{
    char *end = nullptr;
    // Cleared so that an ERANGE from strtol can be told apart from a leftover errno.
    errno = 0;
    long w = strtol(text, &end, 10);
    // For "800x600", w is 800 and end stops at 'x'; "800" alone fails because end stops at '\0'.
    if (end == text || (*end != 'x' && *end != 'X') || errno != 0)
        return false;
    const char *rest = end + 1;
    long h = strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || errno != 0)
        return false;
    // The range is checked after both parses, so "63x600" parses but is refused here.
    if (w < 64 || h < 64 || w > 16384 || h > 16384)
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// A number 0..last (a whole one when whole; otherwise a show time, which is a
// float, below last as a float), the whole text.
static bool parse_number(const char *text, bool whole, double last, double *out)
{
    char *end = nullptr;
    errno = 0;
    double n = strtod(text, &end);
    // strtod also accepts "inf" and "nan"; isfinite refuses both.
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(n) || n < 0.0)
        return false;
    // With whole and last 86, "86" passes while "86.5" and "87" fail. Show times are compared as
    // floats and must lie strictly before last, so a value that rounds to last as a float is
    // refused.
    if (whole ? (n != std::floor(n) || n > last) : static_cast<float>(n) >= static_cast<float>(last))
        return false;
    *out = n;
    return true;
}

static bool apply_flag(const char *name, ShowOptions *o)
{
    if (strcmp(name, "--help") == 0)             o->help = true;
    else if (strcmp(name, "--version") == 0)     o->version = true;
    else if (strcmp(name, "--window") == 0)      o->window = true;
    else if (strcmp(name, "--mode-switch") == 0) o->mode_switch = true;
    else if (strcmp(name, "--no-sound") == 0)    o->no_sound = true;
    else if (strcmp(name, "--no-vsync") == 0)    o->no_vsync = true;
    else if (strcmp(name, "--author") == 0)      o->author = true;
    else return false;
    return true;
}

OptionsResult parse_options(int argc, const char *const *argv, ShowOptions *out)
{
    // Parsing works on a local copy, so a failed parse leaves the caller's *out untouched.
    ShowOptions o = default_options();
    options_error[0] = '\0';
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        const OptionRow *row = nullptr;
        // Only exact names match, so "--window=800x600" and abbreviations are unknown options; a
        // repeated option overwrites the earlier one, so "--entry 3 --entry 5" gives 5.
        for (int r = 0; r < OPTION_ROW_COUNT; r++)
            if (strcmp(arg, option_rows[r].name) == 0)
                row = &option_rows[r];
        if (row == nullptr)
            return bad("unknown option '%s' (demo_dove --help lists the options)", arg);
        // The next argument is only looked at here; each case that consumes it advances i itself.
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        switch (row->argument) {
        case ARG_NONE:
            apply_flag(arg, &o);
            break;
        case ARG_OPTIONAL_SIZE:
            apply_flag(arg, &o);
            // In "--window --author", the value starts with '-' and is left for the next
            // iteration; "--window 800x600" consumes it.
            if (value != nullptr && value[0] != '-') {
                if (!parse_size(value, &o.window_width, &o.window_height))
                    return bad("--window: '%s' is not a size WxH (64..16384 each)", value);
                i++;
            }
            break;
        case ARG_PICTURE:
            if (value == nullptr)
                return bad("%s needs native or a size WxH", arg);
            if (strcmp(value, "native") == 0) {
                o.picture = PICTURE_NATIVE;
            } else if (parse_size(value, &o.picture_width, &o.picture_height) &&
                       picture_size_allowed(o.picture_width, o.picture_height)) {
                o.picture = PICTURE_FIXED;
            } else {
                snprintf(options_error, sizeof options_error,
                         "--picture: '%s' is not native or a 4:3 size WxH from %dx%d to %dx%d", value,
                         PICTURE_MIN_WIDTH, PICTURE_MIN_WIDTH * 3 / 4, PICTURE_MAX_WIDTH, PICTURE_MAX_WIDTH * 3 / 4);
                return OPTIONS_BAD;
            }
            i++;
            break;
        case ARG_INT:
        case ARG_SECONDS: {
            // --entry takes a whole entry number, --at a show time before the end.
            const bool whole = row->argument == ARG_INT;
            const double last = whole ? SYNC_ENTRY_COUNT - 1 : SHOW_SECONDS;
            double n = 0.0;
            if (value == nullptr)
                return bad(whole ? "%s needs a number" : "%s needs a time in seconds", arg);
            if (!parse_number(value, whole, last, &n)) {
                if (whole)
                    snprintf(options_error, sizeof options_error, "--entry: '%s' is not an entry number 0..%d",
                             value, SYNC_ENTRY_COUNT - 1);
                else
                    snprintf(options_error, sizeof options_error, "--at: '%s' is not a show time 0..%.2f seconds",
                             value, SHOW_SECONDS);
                return OPTIONS_BAD;
            }
            if (whole)
                o.author_entry = static_cast<int>(n);
            else
                o.author_at = static_cast<float>(n);
            i++;
            break;
        }
        }
    }
    // These checks run after the whole loop, so option order does not matter: "--entry 3 --author"
    // is accepted.
    if ((o.author_entry >= 0 || o.author_at >= 0.0f) && !o.author)
        return bad("%s: --entry and --at need --author", o.author_entry >= 0 ? "--entry" : "--at");
    if (o.author_entry >= 0 && o.author_at >= 0.0f)
        return bad("%s", "--entry and --at: give one start, not both");
    if (o.window && o.mode_switch)
        return bad("%s", "--window and --mode-switch: choose one");
    *out = o;
    return OPTIONS_OK;
}

const char *options_help_text()
{
    // Built on the first call and cached; a non-empty first byte marks it as built.
    static char text[2048];
    if (text[0] != '\0')
        return text;
    // snprintf returns the length it wanted to write, so used can grow past the buffer. The loop
    // condition then stops any further rows from being added.
    size_t used = static_cast<size_t>(snprintf(text, sizeof text,
        "usage: demo_dove [options]\n\nPlays the show fullscreen at the desktop's resolution, with its music.\n\n"));
    for (int r = 0; r < OPTION_ROW_COUNT && used < sizeof text; r++) {
        char left[40];
        // The left column joins name and metavar, for example "--window [WxH]". %-22s then pads it
        // so the help texts line up.
        snprintf(left, sizeof left, "%s %s", option_rows[r].name, option_rows[r].metavar);
        used += static_cast<size_t>(snprintf(text + used, sizeof text - used, "  %-22s %s\n", left, option_rows[r].help));
    }
    return text;
}

const char *show_version_text() { return "demo_dove 1.0\n"; }
