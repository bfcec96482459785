// test_files.cpp -- temporary folders, small files and shell output for tests
#include "support/test_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

TempDir::TempDir()
{
    // mkdtemp replaces XXXXXX in the pattern in place and creates the folder under that unique
    // name.
    std::string pattern = (std::filesystem::temp_directory_path() / "dove-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
}

TempDir::~TempDir()
{
    // The error_code overload reports a failed removal instead of throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void write_file(const std::string &path, const std::vector<uint8_t> &bytes)
{
    // Binary mode writes the bytes unchanged; an existing file is truncated.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_text(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    // Reads the whole file in one go.
    buffer << in.rdbuf();
    return buffer.str();
}

bool file_exists(const std::string &path) { return std::filesystem::exists(path); }

ScopedChdir::ScopedChdir(const std::string &dir)
{
    // Saves the current folder first so the destructor can return to it; an unreachable dir throws
    // filesystem_error.
    previous = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
}

ScopedChdir::~ScopedChdir() { std::filesystem::current_path(previous); }

std::string shell_output(const std::string &command)
{
    std::string text;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return text;
    char buffer[4096];
    size_t n;
    // Reads until end of file; only standard output is captured, and pclose waits for the command.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    pclose(pipe);
    return text;
}
