// test_content.cpp -- finding the content from any working folder, and the installed tree
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/content.h"
#include "support/child.h"
#include "support/test_files.h"

namespace {

// Resolves symlinks so the expected folders compare equal to what getcwd reports, even when the
// temporary folder sits behind a link; if realpath fails, the path comes back unchanged.
std::string real(const std::string &path)
{
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) != nullptr ? buffer : path;
}

// Works like mkdir -p: for "/a/b" it calls mkdir on "/a" and then "/a/b". The i > 0 test skips the
// empty prefix of an absolute path, and mkdir errors such as an existing folder are ignored.
void make_dirs(const std::string &path)
{
    std::string partial;
    for (size_t i = 0; i <= path.size(); i++) {
        if (i == path.size() || (path[i] == '/' && i > 0))
            mkdir(path.substr(0, i).c_str(), 0755);
    }
}

// Puts the first `count` content files under folder (empty files: the search only looks for them).
void put_content(const std::string &folder, int count = CONTENT_FILE_COUNT)
{
    make_dirs(folder + "/textures");
    // Files are taken in content_files order, so a count below CONTENT_FILE_COUNT leaves out the
    // later ones and makes the folder incomplete.
    for (int i = 0; i < count; i++)
        write_text(folder + "/" + content_files[i], "x");
}

// The table treats seven files as a full set. Candidates are searched in the order work, bin,
// share, data, and the first complete one is expected to win; the last two cases pin down what
// happens when no folder, or only a partial working folder, is present.
TEST(Content, TheFirstFolderHoldingEveryFileBecomesTheWorkingFolder)
{
    // Folders: work/ is the working folder, prefix/bin the executable's,
    // prefix/share/demo-dove the installed tree beside it, data/ the build's data folder.
    enum Where { NONE, WORK, BIN, SHARE, DATA };
    // Gives the number of files put in each candidate, whether enter_content_folder should
    // succeed, and which folder the process should end up in.
    struct Case {
        const char *name;
        int work_files, bin_files, share_files, data_files;
        bool found;
        Where chosen;
    } cases[] = {
        {"working folder first",          7, 7, 7, 7, true,  WORK},
        {"beside the executable",         0, 7, 7, 7, true,  BIN},
        {"the installed tree",            0, 0, 7, 7, true,  SHARE},
        {"the build's data folder",       0, 0, 0, 7, true,  DATA},
        {"incomplete folders are passed", 6, 6, 0, 7, true,  DATA},
        {"a broken working folder stays", 3, 6, 0, 0, true,  WORK},
        {"nothing anywhere",              0, 0, 0, 0, false, NONE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh root, so no files carry over between cases.
        TempDir root;
        std::string work = root.file("work"), bin = root.file("prefix/bin"),
                    share = root.file("prefix/share/demo-dove"), data = root.file("data");
        for (const std::string &d : {work, bin, share, data})
            make_dirs(d);
        if (c.work_files > 0) put_content(work, c.work_files);
        if (c.bin_files > 0) put_content(bin, c.bin_files);
        if (c.share_files > 0) put_content(share, c.share_files);
        if (c.data_files > 0) put_content(data, c.data_files);

        // The search starts from the current folder, so work must be entered before the call.
        ScopedChdir in(work);
        // bin stands in for the executable's folder and data for the build's data folder; share is
        // never passed and must be found as bin/../share/demo-dove.
        bool found = enter_content_folder(bin.c_str(), data.c_str());
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        EXPECT_EQ(found, c.found);
        // Indexed by Where; NONE maps to work because a failed search leaves the working folder
        // where it was.
        const std::string expected[] = {real(work), real(work), real(bin), real(share), real(data)};
        EXPECT_EQ(std::string(cwd), expected[c.chosen]);
        EXPECT_EQ(std::string(content_search.chosen), c.found ? expected[c.chosen] : "");
        // moved is true only when a folder other than the starting one was entered.
        EXPECT_EQ(content_search.moved, c.found && c.chosen != WORK);
        // All four candidates are recorded in order, even when the first one already holds
        // everything.
        ASSERT_EQ(content_search.tried_count, 4);
        EXPECT_EQ(std::string(content_search.tried[0]), real(work));
        EXPECT_EQ(std::string(content_search.tried[1]), real(bin));
        EXPECT_EQ(std::string(content_search.tried[2]), real(share));
        EXPECT_EQ(std::string(content_search.tried[3]), real(data));
    }
}

// Here the executable's folder equals the working folder and the data folder is empty, so only two
// distinct candidates remain.
TEST(Content, AFolderIsTriedOnce)
{
    TempDir root;
    ScopedChdir in(root.path);
    EXPECT_FALSE(enter_content_folder(root.path.c_str(), ""));
    EXPECT_EQ(content_search.tried_count, 2) << "the working folder and <folder>/../share/demo-dove";
}

const std::string show = std::string(DOVE_RUN_DIR) + "/demo_dove";
// Lets the child run without a real display, using SDL's offscreen video driver.
const std::vector<std::string> offscreen = {"SDL_VIDEODRIVER=offscreen", "DEMO_DOVE_SOUND=dummy"};

// The show `executable` started silently from an empty folder, until it says
// where it plays from, then ended by SIGTERM three seconds in.
ChildRun play_from_elsewhere(const std::string &executable, const std::string &cwd)
{
    ChildLaunch launch;
    launch.argv = {executable, "--no-sound"};
    launch.cwd = cwd;
    launch.env = offscreen;
    launch.wait_for = "playing from";
    launch.send_signal = SIGTERM;
    launch.signal_delay_s = 3.0;
    return run_child(launch);
}

TEST(Content, TheShowStartedFromAnotherFolderPlaysItsOwnContent)
{
    TempDir elsewhere;
    ChildRun run = play_from_elsewhere(show, elsewhere.path);
    ASSERT_TRUE(run.saw_text) << run.err;
    EXPECT_EQ(run.first_err_line(), "Demo DOve: the working folder has no content; playing from " +
                                        real(DOVE_RUN_DIR) + " (keyframes.h is written there when a file can be made in it)");
    // The first newline is the final character, so stderr holds exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "nothing else to say: " << run.err;
    EXPECT_FALSE(run.timed_out);
    // A status of 128 + SIGTERM is what the show is expected to exit with once the signal has run
    // it through its teardown.
    EXPECT_TRUE(run.exited && run.status == 128 + SIGTERM) << "played until SIGTERM ended it through the teardown";
}

TEST(Content, TheInstalledTreeHoldsEverythingAndPlays)
{
    TempDir prefix, elsewhere;
    ChildLaunch install;
    // Installs the built tree into a temporary prefix, the same way a packager would.
    install.argv = {CMAKE_COMMAND, "--install", DOVE_BINARY_DIR, "--prefix", prefix.path};
    ChildRun installed = run_child(install);
    ASSERT_TRUE(installed.exited && installed.status == 0) << installed.out << installed.err;

    for (const char *file : {"bin/demo_dove", "share/demo-dove/music/tarn_ost.mp3", "share/demo-dove/fonts/rondel.ttf",
                             "share/demo-dove/fonts/superhighway.ttf", "share/applications/demo-dove.desktop",
                             "share/icons/hicolor/256x256/apps/demo-dove.png"})
        EXPECT_TRUE(file_exists(prefix.file(file))) << file;
    for (const char *file : content_files)
        EXPECT_TRUE(file_exists(prefix.file(std::string("share/demo-dove/") + file))) << file;
    std::string entry = read_text(prefix.file("share/applications/demo-dove.desktop"));
    for (const char *line : {"Exec=demo_dove\n", "Icon=demo-dove\n", "Name=Demo DOve\n", "StartupWMClass=Demo DOve\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    // The icon is a 256x256 PNG: its IHDR holds width and height big-endian at bytes 16..23.
    std::string icon = read_text(prefix.file("share/icons/hicolor/256x256/apps/demo-dove.png"));
    ASSERT_GT(icon.size(), 24u);
    // Byte 0 of a PNG signature is not ASCII, so only bytes 1..3 are compared as text.
    EXPECT_EQ(icon.substr(1, 3), "PNG");
    // 256 stored big-endian in four bytes is 0,0,1,0; the same four bytes appear first for the
    // width and then for the height.
    EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\1\0\0\0\1\0", 8));

    // Started from an unrelated empty folder, the installed binary can only find content through
    // the share tree beside its bin folder.
    ChildRun run = play_from_elsewhere(prefix.file("bin/demo_dove"), elsewhere.path);
    ASSERT_TRUE(run.saw_text) << run.err;
    EXPECT_NE(run.first_err_line().find(real(prefix.file("share/demo-dove"))), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "nothing else to say: " << run.err;
    EXPECT_FALSE(run.timed_out);
    EXPECT_TRUE(run.exited && run.status == 128 + SIGTERM) << "played until SIGTERM ended it through the teardown";
}

} // namespace
