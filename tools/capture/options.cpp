// options.cpp -- the capture tool's command line, its help text and the checks on its outputs
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "app/options.h"
#include "tools/capture/capture.h"
#include "timeline/timeline.h"

// llround rounds halves away from zero. Worked examples: 110 to 112 s at 10 fps gives 20 frames,
// and 0.05 s at 30 fps gives 1.5, which becomes 2.
int64_t frame_count(double start, double end, double fps) { return llround(fps * (end - start)); }

int64_t frame_tick(int64_t start_ms, int64_t k, double fps)
{
    // Each tick is computed from k rather than by adding a step, so rounding never accumulates. At
    // 30 fps, frame 1 is +33 ms, frame 2 is +67 ms and frame 30 is exactly +1000 ms.
    return start_ms + llround(static_cast<double>(k) * 1000.0 / fps);
}

void print_help()
{
    // The only format argument is SHOW_SECONDS, which fills the --end default.
    printf(
        "usage: capture [options] --frames DIR | --video FILE.mp4 | --figures FILE.csv | --sheet FILE.png\n"
        "\n"
        "Renders the show offline, frame-exact: the real start-up, timeline and scenes run\n"
        "offscreen (1024x768 unless --size; no window, no sound output) on a virtual clock,\n"
        "so frame k is drawn at exactly start + k/fps seconds of show time, however slow the\n"
        "machine. A range holds round(fps x (end - start)) frames.\n"
        "\n"
        "Range outputs (any of them together, in one pass):\n"
        "  --frames DIR       PNG frames DIR/frame_000000.png, ... (DIR is created if missing)\n"
        "  --video FILE.mp4   H.264 video made by the ffmpeg command-line tool, with the\n"
        "                     soundtrack music/tarn_ost.mp3 cut to the range and muxed in sync\n"
        "  --figures FILE.csv per timeline entry: frames drawn, median and 99th-percentile\n"
        "                     render time (run_frame + glFinish, ms; wall clock, then the CPU\n"
        "                     of the main thread plus the busiest rasteriser thread) and the\n"
        "                     share of pixels that differ from the clear colour; a per-scene\n"
        "                     table of medians and 90th percentiles is printed\n"
        "Contact sheet (on its own):\n"
        "  --sheet FILE.png   one labelled thumbnail from the middle of each of the 87 entries\n"
        "\n"
        "Options:\n"
        "  --run-dir DIR      the show's run folder (music/, textures/, fonts/); default: the\n"
        "                     current folder. Output paths are taken relative to where you are.\n"
        "  --start S          first frame at S seconds (default 0)\n"
        "  --end E            range ends before E seconds (default: the show's end, %.2f)\n"
        "  --fps F            frames per second of show time, 0 < F <= 1000 (default 30)\n"
        "  --size WxH         the picture's size in pixels, 4:3, from 640x480 to 4096x3072\n"
        "                     (default 1024x768); everything is drawn at that size, nothing\n"
        "                     is scaled afterwards. Contact-sheet thumbnails stay 256x192\n"
        "  --preroll P        seconds drawn in full, unwritten, before the first frame and\n"
        "                     before each thumbnail (default 0.5); earlier frames run every\n"
        "                     scene inside a 1x1 scissor box, so the show's state is exact\n"
        "  --fire-scale N     draw the fire's points at 1/N of the screen's resolution, N = 1,\n"
        "                     2 or 4 (default: a quarter, half for a far view); 1 is the\n"
        "                     full-resolution reference\n"
        "  --quiet            no progress bar, no summary table\n"
        "  --help             this text\n"
        "\n"
        "Getting to a start time: the frame driver leaves at most one entry per frame, so\n"
        "the show is run at the capture rate from time 0. Up to the pre-roll the real\n"
        "scenes draw inside a 1x1 scissor box, so everything the show carries from frame\n"
        "to frame (the engine's timeline/carried.h) is exactly where a full run at that\n"
        "rate leaves it.\n"
        "\n"
        "Examples (from the build folder):\n"
        "  tools/capture/capture --run-dir run --video show.mp4\n"
        "  tools/capture/capture --run-dir run --size 2880x2160 --fps 60 --video show.mp4\n"
        "  tools/capture/capture --run-dir run --start 110 --end 112 --fps 10 --frames shots\n"
        "  tools/capture/capture --run-dir run --fps 5 --figures figures.csv\n"
        "\n"
        "Bad arguments and outputs that cannot be written end the tool with one line on\n"
        "standard error and exit status 2; a failure during the run exits with status 1.\n",
        SHOW_SECONDS);
}

static bool parse_number(const char *name, const char *text, double *out, std::string *error)
{
    // strtod sets errno only on failure, so it is cleared first. This way a range error such as
    // "1e999" is told apart from an errno left over from earlier.
    errno = 0;
    char *end = nullptr;
    double value = strtod(text, &end);
    // The check rejects an empty value, trailing text such as "3x", overflow, and the "inf" and
    // "nan" that strtod would otherwise accept.
    if (text[0] == '\0' || *end != '\0' || errno != 0 || !std::isfinite(value)) {
        *error = std::string(name) + " needs a number, got '" + text + "'";
        return false;
    }
    *out = value;
    return true;
}

static std::string absolute_path(const char *path)
{
    // Paths are resolved against the current folder at parse time, before capture_open changes
    // into run_dir. lexically_normal removes "." and ".." parts. For example, "shots" given from
    // /work/build becomes /work/build/shots.
    return std::filesystem::absolute(std::filesystem::path(path)).lexically_normal().string();
}

bool parse_options(int argc, char **argv, CaptureOptions *out, std::string *error)
{
    // All parsing goes into a local copy. *out receives it after the loop and again once --end has
    // been defaulted.
    CaptureOptions o;
    // The default "." is left relative. It names the folder the tool is started in, which is the
    // folder chdir enters.
    o.run_dir = ".";
    bool range_given = false;
    bool end_given = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        std::string value;
        bool has_inline_value = false;
        size_t eq = arg.find('=');
        // Only an argument starting with "--" is split at its first "=". "--fps=60" therefore
        // works, and "--frames=a=b" gives the value "a=b".
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_inline_value = true;
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--quiet") {
            o.quiet = true;
            continue;
        }
        // Every other recognised option takes a value. Anything not listed, including a bare word,
        // is an unknown option.
        static const char *const with_value[] = {"--run-dir", "--start",  "--end",   "--fps",     "--preroll", "--fire-scale",
                                                 "--size",    "--frames", "--video", "--figures", "--sheet"};
        bool known = false;
        for (const char *name : with_value)
            known = known || arg == name;
        if (!known) {
            *error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
        if (!has_inline_value) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            // The next argument is taken as the value as it is, whatever it starts with.
            value = argv[++i];
        }
        // An empty value is refused whether it came from "--fps=" or from an empty following
        // argument.
        if (value.empty()) {
            *error = arg + " needs a value";
            return false;
        }
        const char *v = value.c_str();
        if (arg == "--run-dir") {
            o.run_dir = absolute_path(v);
        } else if (arg == "--start") {
            if (!parse_number("--start", v, &o.start, error))
                return false;
            // range_given is recorded so that a contact sheet can refuse --start and --end.
            range_given = true;
        } else if (arg == "--end") {
            if (!parse_number("--end", v, &o.end, error))
                return false;
            range_given = true;
            // end_given lets the loop's end leave o.end at 0 until it is defaulted to the show's
            // end below.
            end_given = true;
        } else if (arg == "--fps") {
            if (!parse_number("--fps", v, &o.fps, error))
                return false;
        } else if (arg == "--preroll") {
            if (!parse_number("--preroll", v, &o.preroll, error))
                return false;
        } else if (arg == "--fire-scale") {
            double scale = 0.0;
            if (!parse_number("--fire-scale", v, &scale, error))
                return false;
            // The value is parsed as a number, so "2.0" is accepted. Only 1, 2 and 4 pass this
            // check; 0, the per-frame choice, is reachable only as the default.
            if (scale != 1.0 && scale != 2.0 && scale != 4.0) {
                *error = "--fire-scale must be 1, 2 or 4, got " + value;
                return false;
            }
            o.fire_scale = static_cast<int>(scale);
        } else if (arg == "--size") {
            if (!parse_size(v, &o.width, &o.height) || !picture_size_allowed(o.width, o.height)) {
                char text[160];
                // The bounds in the message are the allowed widths, with heights at 3/4 of each,
                // matching the 4:3 rule.
                snprintf(text, sizeof text, "--size must be a 4:3 size WxH from %dx%d to %dx%d, got %s",
                         PICTURE_MIN_WIDTH, PICTURE_MIN_WIDTH * 3 / 4, PICTURE_MAX_WIDTH, PICTURE_MAX_WIDTH * 3 / 4, v);
                *error = text;
                return false;
            }
        } else if (arg == "--frames") {
            // Output options may repeat, and the last one given wins, as for every option here.
            o.frames_dir = absolute_path(v);
        } else if (arg == "--video") {
            o.video_path = absolute_path(v);
        } else if (arg == "--figures") {
            o.figures_path = absolute_path(v);
        } else if (arg == "--sheet") {
            o.sheet_path = absolute_path(v);
        }
    }
    *out = o;
    // With --help, the range and output checks below are skipped, so help prints even without any
    // output given. An option that failed to parse has already ended the loop with an error.
    if (o.help)
        return true;

    char text[160];
    // Above 1000 fps, two frames would fall within the clock's single millisecond. At exactly 1000
    // fps, frames sit 1 ms apart.
    if (!(o.fps > 0.0 && o.fps <= 1000.0)) {
        snprintf(text, sizeof text, "--fps must be above 0 and at most 1000 (the clock counts milliseconds), got %g", o.fps);
        *error = text;
        return false;
    }
    // A pre-roll of 0 is allowed and draws nothing in full before the first frame.
    if (o.preroll < 0.0) {
        snprintf(text, sizeof text, "--preroll must not be negative, got %g", o.preroll);
        *error = text;
        return false;
    }
    // The range outputs may be combined with each other, as one pass writes them all.
    bool range_outputs = !o.frames_dir.empty() || !o.video_path.empty() || !o.figures_path.empty();
    if (!range_outputs && o.sheet_path.empty()) {
        *error = "nothing to write: give --frames, --video, --figures or --sheet (see --help)";
        return false;
    }
    // A sheet picks its own frames, so any range output, --start or --end makes the command line
    // invalid.
    if (!o.sheet_path.empty() && (range_outputs || range_given)) {
        *error = "--sheet samples the middle of every entry and cannot be combined with a range or range outputs";
        return false;
    }
    // The default applies to sheet runs too, so the range checks below also pass for them.
    if (!end_given)
        o.end = SHOW_SECONDS;
    if (o.start < 0.0 || o.start >= SHOW_SECONDS) {
        snprintf(text, sizeof text, "--start must lie in 0..%.2f s, got %g", SHOW_SECONDS, o.start);
        *error = text;
        return false;
    }
    if (o.end <= o.start) {
        snprintf(text, sizeof text, "--end (%g) must be after --start (%g)", o.end, o.start);
        *error = text;
        return false;
    }
    // The small tolerance accepts an --end equal to the show's length up to floating-point error.
    if (o.end > SHOW_SECONDS + 1e-6) {
        snprintf(text, sizeof text, "--end %g is past the end of the show (%.2f s)", o.end, SHOW_SECONDS);
        *error = text;
        return false;
    }
    // The range must round to at least one frame. For example, 10 to 10.01 s at 30 fps gives 0.3,
    // which rounds to 0 and is refused.
    if (o.sheet_path.empty() && frame_count(o.start, o.end, o.fps) < 1) {
        snprintf(text, sizeof text, "the range %g..%g s at %g fps holds no frame", o.start, o.end, o.fps);
        *error = text;
        return false;
    }
    *out = o;
    return true;
}

// A file can be written when its folder exists and is writable and the file
// itself, if present, is a writable regular file.
static bool check_file(const char *option, const std::string &path, std::string *error)
{
    namespace fs = std::filesystem;
    fs::path p(path);
    fs::path dir = p.parent_path();
    std::error_code ec;
    // The error_code overloads report a missing or unreadable folder through this message instead
    // of throwing.
    if (!fs::is_directory(dir, ec)) {
        *error = std::string("cannot write ") + option + " " + path + ": folder " + dir.string() + " does not exist";
        return false;
    }
    // Creating or replacing a file needs both write and search permission on its folder.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        *error = std::string("cannot write ") + option + " " + path + ": " + strerror(errno);
        return false;
    }
    // An existing path must not be a folder and must itself be writable. A device such as
    // /dev/null passes here, which is why remove_incomplete later checks for a regular file.
    if (fs::exists(p, ec)) {
        if (fs::is_directory(p, ec)) {
            *error = std::string("cannot write ") + option + " " + path + ": it is a folder";
            return false;
        }
        if (access(path.c_str(), W_OK) != 0) {
            *error = std::string("cannot write ") + option + " " + path + ": " + strerror(errno);
            return false;
        }
    }
    return true;
}

bool check_outputs(const CaptureOptions &o, std::string *error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Nothing is created here. run_dir only has to be a folder; whether the show's files are
    // inside it is found out when capture_open opens the show.
    if (!fs::is_directory(o.run_dir, ec)) {
        *error = "--run-dir " + o.run_dir + " is not a folder";
        return false;
    }
    if (!o.frames_dir.empty()) {
        // A missing frames folder is made later, so here only its parent must be a folder that
        // accepts new entries.
        if (!fs::exists(o.frames_dir, ec)) {
            // Made only once the show has opened (make_frames_folder); its parent must take it.
            std::string parent = fs::path(o.frames_dir).parent_path().string();
            // If the path has no parent component, the current folder is used.
            if (parent.empty())
                parent = ".";
            // The message distinguishes a parent that is not a folder from a permission failure,
            // which is reported through the errno set by access.
            if (!fs::is_directory(parent, ec) || access(parent.c_str(), W_OK | X_OK) != 0) {
                *error = "cannot create --frames folder " + o.frames_dir + ": " +
                         (fs::is_directory(parent, ec) ? strerror(errno) : "its parent is not a folder");
                return false;
            }
        } else if (!fs::is_directory(o.frames_dir, ec)) {
            *error = "--frames " + o.frames_dir + " is not a folder";
            return false;
        } else if (access(o.frames_dir.c_str(), W_OK | X_OK) != 0) {
            *error = "cannot write into --frames folder " + o.frames_dir + ": " + strerror(errno);
            return false;
        }
    }
    if (!o.video_path.empty() && !check_file("--video", o.video_path, error))
        return false;
    if (!o.figures_path.empty() && !check_file("--figures", o.figures_path, error))
        return false;
    if (!o.sheet_path.empty() && !check_file("--sheet", o.sheet_path, error))
        return false;
    return true;
}

// This shared record is filled by make_frames_folder and remember_output and emptied by
// remove_created_outputs when a run fails.
CreatedOutputs created_outputs;

bool make_frames_folder(const CaptureOptions &o, std::string *error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder that already exists is not recorded, so a failed run never removes a folder it did
    // not make.
    if (o.frames_dir.empty() || fs::is_directory(o.frames_dir, ec))
        return true;
    // create_directory makes only the last component. Its parent was already checked by
    // check_outputs.
    if (!fs::create_directory(o.frames_dir, ec)) {
        *error = "cannot create --frames folder " + o.frames_dir + ": " + ec.message();
        return false;
    }
    created_outputs.folder = o.frames_dir;
    return true;
}

void remember_output(const std::string &path) { created_outputs.files.push_back(path); }

void remove_created_outputs()
{
    // Files go first so the folder may be empty by the time rmdir is tried.
    for (const std::string &file : created_outputs.files)
        remove_incomplete(file);
    created_outputs.files.clear();
    if (!created_outputs.folder.empty())
        rmdir(created_outputs.folder.c_str());   // only when empty: nothing of anyone else's goes
    // Clearing both lists makes a second call do nothing.
    created_outputs.folder.clear();
}
