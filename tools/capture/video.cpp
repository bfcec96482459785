// video.cpp -- the MP4 through the ffmpeg command-line tool: raw RGB frames on its stdin, the soundtrack cut to the range
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/capture/capture.h"

extern char **environ;

static const char MUSIC_PATH[] = "music/tarn_ost.mp3";   // relative to the run folder, like the show's

static FILE *video_pipe = nullptr;
static pid_t video_pid = -1;
static std::string video_path;   // the file ffmpeg writes

bool video_open(const CaptureOptions &o, int64_t frames, std::string *error)
{
    char fps[32], start[32], duration[32], size[32];
    snprintf(size, sizeof size, "%dx%d", o.width, o.height);
    snprintf(fps, sizeof fps, "%.9g", o.fps);
    snprintf(start, sizeof start, "%.3f", static_cast<double>(llround(o.start * 1000.0)) / 1000.0);
    snprintf(duration, sizeof duration, "%.6f", static_cast<double>(frames) / o.fps);
    bool music = access(MUSIC_PATH, R_OK) == 0;
    if (!music)
        fprintf(stderr, "capture: %s cannot be read; the video has no sound\n", MUSIC_PATH);

    // Music time 0 is clock time 0 (the show starts the soundtrack right before
    // zeroing its clock), so frame 0 at show time `start` goes with the music
    // from `start` on. The music is cut to the video's exact length rather than
    // trimmed with -shortest, which could drop the last video frame.
    std::vector<std::string> args;
    auto add = [&args](std::initializer_list<const char *> words) { args.insert(args.end(), words.begin(), words.end()); };
    add({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"});
    add({"-f", "rawvideo", "-pixel_format", "rgb24", "-video_size", size, "-framerate", fps, "-i", "pipe:0"});
    if (music)
        add({"-ss", start, "-t", duration, "-i", MUSIC_PATH});
    add({"-map", "0:v", "-c:v", "libx264", "-preset", "fast", "-crf", "18", "-pix_fmt", "yuv420p"});
    if (music)
        add({"-map", "1:a", "-c:a", "aac", "-b:a", "192k"});
    add({"-movflags", "+faststart", "-f", "mp4"});
    args.push_back(o.video_path);

    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) {
        *error = std::string("cannot start ffmpeg: ") + strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    int rc = posix_spawnp(&video_pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        *error = std::string("cannot start ffmpeg (install Debian's ffmpeg package): ") + strerror(rc);
        return false;
    }
    // A dead ffmpeg must show up as a write error, not kill the tool.
    signal(SIGPIPE, SIG_IGN);
    video_path = o.video_path;
    video_pipe = fdopen(fds[1], "wb");
    return true;
}

bool video_write(const Image &image, std::string *error)
{
    if (fwrite(image.rgb.data(), 1, image.rgb.size(), video_pipe) != image.rgb.size()) {
        *error = std::string("ffmpeg stopped taking frames (") + strerror(errno) + ")";
        return false;
    }
    return true;
}

// Runs argv with standard output into *out; the exit status, or -1 when it cannot start.
static int run_and_read(std::vector<std::string> args, std::string *out)
{
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            out->append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

int64_t probe_video_frames(const std::string &path, std::string *error)
{
    // Counting packets reads the whole file without decoding it; an MP4
    // without its index, or one cut short, makes ffprobe fail or count fewer.
    std::string out;
    int status = run_and_read({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                               "stream=nb_read_packets", "-of", "csv=p=0", path},
                              &out);
    if (status < 0) {
        *error = "cannot start ffprobe to check " + path + " (it comes with Debian's ffmpeg package)";
        return -1;
    }
    char *end = nullptr;
    long long count = strtoll(out.c_str(), &end, 10);
    if (status != 0 || end == out.c_str()) {
        *error = "ffprobe cannot read " + path + " (its message is above)";
        return -1;
    }
    return count;
}

bool video_close(int64_t frames, std::string *error)
{
    if (video_pipe == nullptr)
        return true;
    bool written = fclose(video_pipe) == 0;
    video_pipe = nullptr;
    int status = 0;
    while (waitpid(video_pid, &status, 0) < 0 && errno == EINTR) {
    }
    video_pid = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "ffmpeg failed (its message is above)";
        return false;
    }
    if (!written) {
        *error = "the last frames did not reach ffmpeg";
        return false;
    }
    // ffmpeg can exit 0 after failing to write the file's end (a full disk):
    // the video counts only when it reads back whole.
    int64_t found = probe_video_frames(video_path, error);
    if (found < 0)
        return false;
    if (found != frames) {
        *error = video_path + " holds " + std::to_string(found) + " frames, not the " + std::to_string(frames) +
                 " written (the disk may be full)";
        return false;
    }
    return true;
}
