// test_exits.cpp -- every way the show ends: exit status, first line, and the desktop put back
//
// Each case runs the real demo_dove as a child process on the offscreen driver
// from a folder of its own (the executable copied in, so the content search
// finds only what the case lays out), with a preload library that logs the
// display and cursor calls.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

// A 24-bit BMP of side x side, all black: accepted by its header, too big for the buffers at 1024.
std::vector<uint8_t> black_bmp(int side)
{
    // Every field is appended little-endian by the two lambdas below, after the 'BM' magic that
    // opens a BMP file header.
    std::vector<uint8_t> b = {'B', 'M'};
    // For side 1024 this is 1024 * 1024 * 3 = 3145728 bytes. BMP rows pad to a multiple of 4
    // bytes, and 3 * 1024 needs no padding, so the rows pack tightly.
    uint32_t data = static_cast<uint32_t>(side) * side * 3;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(static_cast<uint8_t>(v)); b.push_back(static_cast<uint8_t>(v >> 8)); };
    // The 14-byte file header holds the total size 54 + data, two reserved zero halves, and a
    // pixel offset of 54, which is 14 plus the 40-byte info header.
    u32(54 + data); u16(0); u16(0); u32(54);
    // The info header gives its own size 40, then width and height both set to side (a positive
    // height means rows run bottom-up), one plane, and 24 bits per pixel.
    u32(40); u32(static_cast<uint32_t>(side)); u32(static_cast<uint32_t>(side)); u16(1); u16(24);
    // Compression is 0 (none), followed by the image size, with resolution and colour counts left
    // at zero.
    u32(0); u32(data); u32(0); u32(0); u32(0); u32(0);
    // Zero bytes make every pixel black.
    b.resize(b.size() + data, 0);
    return b;
}

// The show's folder: the executable, a copy of the textures, links to the fonts and music.
void lay_out(const std::string &dir, bool content)
{
    fs::copy_file(std::string(DOVE_RUN_DIR) + "/demo_dove", dir + "/demo_dove");
    // Without content the folder holds only the executable, which is what the "no content" case
    // needs.
    if (!content)
        return;
    // The textures are copied rather than linked because the spoil functions delete, overwrite or
    // shrink files inside them. No case changes fonts or music, so links are enough for those.
    fs::copy(std::string(DOVE_RUN_DIR) + "/textures", dir + "/textures");
    fs::create_directory_symlink(std::string(DOVE_RUN_DIR) + "/fonts", dir + "/fonts");
    fs::create_directory_symlink(std::string(DOVE_RUN_DIR) + "/music", dir + "/music");
}

// The preload library writes one call per line. If the file is missing, this returns an empty
// vector, so every later position() lookup gives -1.
std::vector<std::string> trace_lines(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Matches whole lines exactly, starting at index from, and returns the first match or -1.
int position(const std::vector<std::string> &lines, const std::string &line, size_t from = 0)
{
    for (size_t i = from; i < lines.size(); i++)
        if (lines[i] == line)
            return static_cast<int>(i);
    return -1;
}

struct ExitCase {
    const char *name;
    std::vector<std::string> args;
    std::vector<std::string> env;              // on top of the offscreen driver and the dummy audio
    std::function<void(const std::string &)> spoil;   // changes the laid-out folder
    bool content;
    int signal;                                // sent 3 s after the start; 0 for none
    // Signal cases expect 128 + the signal number and must still end by exiting, which run.exited
    // checks below.
    int status;
    const char *first_line;                    // the whole first line of standard error, or its start
    const char *stdout_text;
    bool window_opened;                        // the teardown must then put the desktop back
};

TEST(Exits, EveryWayOutEndsWithItsStatusAndFirstLineAndPutsTheDesktopBack)
{
    // Only "bad option" expects status 2. Only "no content" lays out no content. "No display", "no
    // content" and "bad option" fail before any window exists.
    const ExitCase cases[] = {
        {"no display", {"--no-sound"}, {"SDL_VIDEODRIVER=", "WAYLAND_DISPLAY=", "DISPLAY=:77"}, nullptr, true, 0,
         1, "Demo DOve: no display: neither X11 nor Wayland answered (DISPLAY=:77, WAYLAND_DISPLAY=unset)", "", false},
        {"no content", {"--no-sound"}, {}, nullptr, false, 0,
         1, "Demo DOve: no folder holds the show's content (textures/, music/, fonts/); tried ", "", false},
        {"missing texture", {"--no-sound"}, {}, [](const std::string &d) { fs::remove(d + "/textures/tex5.bmp"); }, true, 0,
         1, "Demo DOve: textures/tex5.bmp cannot be used: it cannot be opened: No such file or directory", "", true},
        {"1024x1024 texture", {"--no-sound"}, {},
         [](const std::string &d) { write_file(d + "/textures/tex7.bmp", black_bmp(1024)); }, true, 0,
         1, "Demo DOve: textures/tex7.bmp cannot be used: the size is 1024x1024; at most 512x512 fits", "", true},
        {"short texture", {"--no-sound"}, {},
         [](const std::string &d) { fs::resize_file(d + "/textures/cube_512_2.bmp", 20000); }, true, 0,
         1, "Demo DOve: textures/cube_512_2.bmp cannot be used: short or padded data: the header declares ", "", true},
        {"short palette", {"--no-sound"}, {},
         [](const std::string &d) { fs::resize_file(d + "/textures/palette_64_4.raw", 1000); }, true, 0,
         1, "Demo DOve: textures/palette_64_4.raw cannot be used: short data: 1000 bytes, 196608 needed", "", true},
        {"no sound output", {}, {"DEMO_DOVE_SOUND=no-such-output"}, nullptr, true, 0,
         1, "Demo DOve: the sound system cannot start: ", "1 \n", true},
        {"bad option", {"--fullscreen"}, {}, nullptr, true, 0,
         2, "demo_dove: unknown option '--fullscreen' (demo_dove --help lists the options)", "", false},
        {"SIGTERM", {"--no-sound", "--mode-switch"}, {}, nullptr, true, SIGTERM, 128 + SIGTERM, "", "", true},
        {"SIGHUP", {"--no-sound", "--mode-switch"}, {}, nullptr, true, SIGHUP, 128 + SIGHUP, "", "", true},
        {"SIGQUIT", {"--no-sound", "--mode-switch"}, {}, nullptr, true, SIGQUIT, 128 + SIGQUIT, "", "", true},
    };
    for (const ExitCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The runtime folder gives each child its own XDG_RUNTIME_DIR.
        TempDir dir, runtime;
        lay_out(dir.path, c.content);
        if (c.spoil)
            c.spoil(dir.path);
        ChildLaunch launch;
        launch.argv = {dir.file("demo_dove")};
        launch.argv.insert(launch.argv.end(), c.args.begin(), c.args.end());
        launch.cwd = dir.path;
        launch.env = {"SDL_VIDEODRIVER=offscreen", "DEMO_DOVE_SOUND=dummy", "XDG_RUNTIME_DIR=" + runtime.path,
                    "LD_PRELOAD=" SDL_TRACE_LIBRARY, "SDL_TRACE_FILE=" + dir.file("trace.txt")};
        // The case's own variables are appended after the base ones.
        launch.env.insert(launch.env.end(), c.env.begin(), c.env.end());
        // Only the three signal cases set a signal; they pass --mode-switch and get a 3 s delay,
        // which lets the window open before the signal arrives.
        launch.send_signal = c.signal;
        launch.signal_delay_s = 3.0;
        launch.timeout_s = 60.0;
        ChildRun run = run_child(launch);

        // An ASSERT here leaves the whole test, so the remaining cases do not run.
        ASSERT_FALSE(run.timed_out) << run.err;
        ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.err;
        EXPECT_EQ(run.status, c.status) << run.err;
        std::string first = run.first_err_line();
        // This compares only the expected text's length, so a prefix such as "...tried " accepts
        // any folder list after it. An empty expected line matches anything, which is why the next
        // check exists.
        EXPECT_EQ(first.substr(0, strlen(c.first_line)), c.first_line) << run.err;
        if (c.first_line[0] == '\0') {
            EXPECT_EQ(run.err, "") << "a signal ends the show without a word";
        }
        EXPECT_EQ(run.out, c.stdout_text);
        // This applies only to "no display" and "no content": status 1 with no window opened,
        // expected to finish within 5 s.
        if (c.status == 1 && !c.window_opened) {
            EXPECT_LT(run.seconds, 5.0) << "a start-up that cannot happen says so at once";
        }

        std::vector<std::string> trace = trace_lines(dir.file("trace.txt"));
        std::string joined;
        for (const std::string &line : trace)
            joined += line + "; ";
        // The joined call list is attached to every failure reported below.
        SCOPED_TRACE("calls: " + joined);
        int destroyed = position(trace, "DestroyWindow");
        if (!c.window_opened) {
            EXPECT_EQ(destroyed, -1) << "no window was opened";
            EXPECT_EQ(position(trace, "ShowCursor 0"), -1) << "the cursor was never hidden";
            // The teardown-order checks are skipped for a show that never opened a window.
            continue;
        }
        ASSERT_NE(destroyed, -1) << "the window is destroyed";
        int hidden = position(trace, "ShowCursor 0");
        ASSERT_NE(hidden, -1);
        // The search starts at the hide, so a ShowCursor 1 logged before hiding does not count.
        int shown = position(trace, "ShowCursor 1", static_cast<size_t>(hidden));
        int restored = position(trace, "SetWindowFullscreen 0");
        EXPECT_NE(shown, -1) << "the cursor is shown again";
        EXPECT_LT(shown, destroyed);
        EXPECT_NE(restored, -1) << "the desktop's mode comes back";
        // If GL_DeleteContext never appears, position() returns -1 and this comparison fails.
        EXPECT_LT(restored, position(trace, "GL_DeleteContext")) << "before the context goes";
        EXPECT_NE(position(trace, "Quit"), -1);
        // Only the signal cases pass --mode-switch, so only they must show a mode change.
        if (c.signal != 0) {
            EXPECT_NE(position(trace, "SetWindowDisplayMode"), -1) << "--mode-switch switched the mode";
        }
    }
}

} // namespace
