// test_files.h -- temporary folders, small files and shell output for tests
#pragma once

#include <string>
#include <vector>
#include <cstdint>

// A fresh empty folder under the system's temporary folder, removed with its
// contents when the object goes.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    std::string file(const std::string &name) const { return path + "/" + name; }
};

void write_file(const std::string &path, const std::vector<uint8_t> &bytes);
void write_text(const std::string &path, const std::string &text);
std::string read_text(const std::string &path);
bool file_exists(const std::string &path);
// What a shell command writes on standard output ("" when it cannot run).
std::string shell_output(const std::string &command);

// Runs the body with the working directory switched to dir, then switches back.
struct ScopedChdir {
    std::string previous;
    explicit ScopedChdir(const std::string &dir);
    ~ScopedChdir();
};
