// test_keyframes_durable.cpp -- the recording reaches the disk: file and folder flushed around the rename
//
// This executable puts its own fsync and rename in front of the C library's
// (a program's own definitions win over the shared library's), logs each call
// with the path it touches, and passes it on.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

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

TEST(KeyframesFile, TheTextAndBothFolderEntriesReachTheDiskAroundTheRename)
{
    const float pos[2][3] = {{1, 2, 3}, {4, 5, 6}}, ang[2][3] = {{0, 0, 0}, {1, 1, 1}}, fov[2] = {53.13f, 40.0f};
    for (bool in_folder : {false, true}) {
        SCOPED_TRACE(in_folder ? "a path with its folder" : "a bare name in the working folder");
        TempDir dir;
        char real[PATH_MAX];
        ASSERT_NE(realpath(dir.path.c_str(), real), nullptr);
        std::string folder = real;
        ScopedChdir in(in_folder ? "/" : dir.path);
        std::string name = in_folder ? folder + "/keyframes.h" : "keyframes.h";
        calls.clear();
        logging = true;
        int result = keyframes_write_file(name.c_str(), nullptr, "00", 1, pos, ang, fov);
        logging = false;
        ASSERT_EQ(result, 1);
        const std::vector<std::string> expected = {
            "fsync " + folder + "/keyframes.h.tmp",   // the text
            "fsync " + folder,                        // the temporary file's entry
            "rename " + name + ".tmp " + name,
            "fsync " + folder,                        // the rename
        };
        EXPECT_EQ(calls, expected);
        EXPECT_NE(read_text(folder + "/keyframes.h").find("53.130001"), std::string::npos);
        EXPECT_FALSE(file_exists(folder + "/keyframes.h.tmp"));
    }
}

} // namespace
