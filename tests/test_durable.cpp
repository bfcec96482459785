// test_durable.cpp -- recordings and plans reach the disk: file and folder flushed around the rename
//
// This executable puts its own fsync and rename in front of the C library's
// (a program's own definitions win over the shared library's), logs each call
// with the path it touches, and passes it on. Both writers go through the
// durable replacement (core/durable.h): the recorder's keyframes.h and author
// mode's W.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <filesystem>

#include "author/author.h"
#include "camera/freefly.h"
#include "camera/keyframes.h"
#include "support/test_files.h"

static std::vector<std::string> calls;
static bool logging = false;

static std::string path_of(int fd)
{
    char link[64], target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : "?";
}

extern "C" int fsync(int fd)
{
    if (logging)
        calls.push_back("fsync " + path_of(fd));
    return reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"))(fd);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    if (logging)
        calls.push_back(std::string("rename ") + from + " " + to);
    return reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"))(from, to);
}

namespace {

TEST(DurableReplace, TheTextAndBothFolderEntriesReachTheDiskAroundTheRename)
{
    const float pos[2][3] = {{1, 2, 3}, {4, 5, 6}}, ang[2][3] = {{0, 0, 0}, {1, 1, 1}}, fov[2] = {53.13f, 40.0f};
    recorder = Recorder{};
    recorder.num_recs = 1;
    for (int k = 0; k < 2; k++) {
        for (int c = 0; c < 3; c++) {
            recorder.rec_campos[k][c] = pos[k][c];
            recorder.rec_camang[k][c] = ang[k][c];
        }
        recorder.rec_cam_fov[k] = fov[k];
    }
    enum Writer { KEYFRAMES_BARE, KEYFRAMES_IN_FOLDER, AUTHOR_W };
    struct Case {
        const char *what;
        Writer writer;
        const char *file;   // below the temporary folder
        const char *text;   // a piece of what the file holds
    } cases[] = {
        {"keyframes.h, a bare name in the working folder", KEYFRAMES_BARE, "keyframes.h", "53.130001"},
        {"keyframes.h, a path with its folder", KEYFRAMES_IN_FOLDER, "keyframes.h", "53.130001"},
        {"author mode's W, a plan in the source tree", AUTHOR_W, "data/paths/path_07.txt", "aim -4 -5 -6  1 1 1  40"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        char real[PATH_MAX];
        ASSERT_NE(realpath(dir.path.c_str(), real), nullptr);
        std::string root = real;
        std::string target = root + "/" + c.file;
        std::string folder = target.substr(0, target.rfind('/'));
        std::filesystem::create_directories(folder);
        ScopedChdir in(c.writer == KEYFRAMES_BARE ? root : "/");
        std::string name = c.writer == KEYFRAMES_BARE ? c.file : target;
        snprintf(author.source_dir, sizeof author.source_dir, "%s", root.c_str());
        calls.clear();
        logging = true;
        int result = c.writer == AUTHOR_W ? author_write_plan(7)
                                          : keyframes_write_file(name.c_str(), nullptr, "00", 1, pos, ang, fov);
        logging = false;
        ASSERT_EQ(result, 1);
        const std::vector<std::string> expected = {
            "fsync " + target + ".tmp",   // the text
            "fsync " + folder,            // the temporary file's entry
            "rename " + name + ".tmp " + name,
            "fsync " + folder,            // the rename
        };
        EXPECT_EQ(calls, expected);
        EXPECT_NE(read_text(target).find(c.text), std::string::npos) << read_text(target);
        EXPECT_FALSE(file_exists(target + ".tmp"));
    }
}

} // namespace
