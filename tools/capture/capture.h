// capture.h -- the offline renderer: the real show drawn on a virtual clock into PNGs, a video, a contact sheet and figures
//
// Call order (capture_main.cpp does exactly this):
//   1. parse_options(argc, argv, &options, error)  -- false: one-line reason in error
//   2. check_outputs(options, error)               -- false: an output cannot be written
//   3. capture_open(options, error)                -- offscreen display, init_demo, virtual clock
//   4. make_frames_folder(options, error)          -- only now, once the show is open
//   5. run_range(...) or run_sheet(...)            -- draws and writes; false + error on failure
//   6. capture_close()
// Every failure is reported by the caller as one line "capture: <reason>" on
// standard error, printed last, and a non-zero exit status (2 for a bad
// command line or an output that cannot be written, 1 for a failed run).
// A failed run first takes back what it created (remove_created_outputs):
// the PNGs, video, CSV or sheet it wrote and the frames folder it made; a
// video counts as written only once ffprobe finds it complete with the
// expected number of frames.
//
// Time. The show's clock reads its tick source; capture points it at a virtual
// millisecond counter. Frame k of a range is drawn at the tick
// start_ms + round(k * 1000 / fps), i.e. start + k / fps seconds at the
// clock's 1 ms resolution, so a capture is the same however slow the machine.
// A range holds round(fps * (end - start)) frames.
//
// Getting to the start. The frame driver leaves at most one entry per frame,
// so the timeline has to be walked to the start time: lead_in runs the
// engine's walk (timeline/seek.h) at the capture's own frame rate from clock
// time 0 on the frame grid of the first shot, which leaves everything a frame
// carries (timeline/carried.h) exactly where a full run at that rate leaves
// it. The last `preroll` seconds are drawn in full and not written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/frame.h"

struct CaptureOptions {
    std::string run_dir;       // working directory of the show ("." by default)
    double start = 0.0;        // s, first frame of the range
    double end = 0.0;          // s, end of the range (exclusive); the show's end unless given
    double fps = 30.0;         // frames per second of show time
    double preroll = 0.5;      // s drawn in full before the first shot
    std::string frames_dir;    // PNG frames, frame_000000.png ...; empty = none
    std::string video_path;    // MP4 H.264 with the soundtrack; empty = none
    std::string figures_path;  // CSV of per-entry figures; empty = none
    std::string sheet_path;    // contact sheet PNG; empty = none
    int fire_scale = 0;        // the fire's target resolution divisor; 0 = chosen per frame
    int width = DESIGN_WIDTH;  // the picture's size in pixels (--size), 4:3 (picture_size_allowed)
    int height = DESIGN_HEIGHT;
    bool quiet = false;        // no progress bar and no summary table
    bool help = false;
};

// The number of frames of a range: round(fps * (end - start)).
int64_t frame_count(double start, double end, double fps);
// The virtual tick, ms after the clock's zero, of frame k of a range.
int64_t frame_tick(int64_t start_ms, int64_t k, double fps);

// Parses the command line. Relative output paths are made absolute against the
// working directory of the call (the tool later changes into run_dir).
bool parse_options(int argc, char **argv, CaptureOptions *out, std::string *error);
// Checks every output can be written: an existing frames folder must be
// writable, a missing one must have a writable parent (it is not made here).
bool check_outputs(const CaptureOptions &options, std::string *error);
// Makes the frames folder when it is missing, and remembers that it did.
bool make_frames_folder(const CaptureOptions &options, std::string *error);

// What this run has created: files, and whether it made the frames folder.
struct CreatedOutputs {
    std::vector<std::string> files;
    std::string folder;   // the frames folder when this run made it, else ""
};
extern CreatedOutputs created_outputs;
void remember_output(const std::string &path);
// Removes every remembered file, then the remembered folder if it is empty.
void remove_created_outputs();
void print_help();

// An RGB picture, top row first, 3 bytes per pixel.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Removes a file a failed write left behind, when it is a regular file (never
// a device such as /dev/null).
void remove_incomplete(const std::string &path);

// PNG files (libpng). level is the zlib compression level 0..9. A write that
// fails removes the incomplete file (when it is a regular file).
bool png_write(const std::string &path, const Image &image, int level, std::string *error);
bool png_read(const std::string &path, Image *image, std::string *error);

// Reads the 1024x768 frame (after glFinish) into image -- the show's picture
// framebuffer when one is bound for reading, else the back buffer -- turning GL's
// bottom-up rows into top-down rows.
void read_frame(Image *image);
// Flips a bottom-up RGB buffer of width x height into image (top-down).
void flip_rows(const uint8_t *bottom_up, int width, int height, Image *image);

// The show, opened and driven.
bool capture_open(const CaptureOptions &options, std::string *error);
void capture_close();

// One frame drawn in full at tick_ms, as the main loop draws it (the free-fly
// step, then run_frame), finished with glFinish. Returns false when the show
// posted its quit request during this frame (the main loop would never
// present it).
struct FrameInfo {
    int64_t tick_ms;      // clock reading of the frame, ms
    int entry;            // timeline.sync_index after run_frame
    double render_ms;     // run_frame + glFinish, wall-clock ms
    double cpu_ms;        // the same span: main thread's CPU + the busiest other thread's CPU, ms
    float clear[3];       // the clear colour the scene pass used
};
bool draw_frame(int64_t tick_ms, FrameInfo *info);
// Walks the show up to (not including) shot_ms as described above.
bool lead_in(int64_t shot_ms, double fps, double preroll);

// CPU time of the threads of this process (the main thread and the GL
// driver's rasteriser threads), read from their kernel CPU clocks. The CPU
// figure of a frame is the main thread's CPU over the frame plus that of the
// busiest other thread: the frame's critical path on a software renderer,
// which other processes loading the machine do not lengthen the way they
// lengthen wall time.
enum { THREAD_CPU_MAX = 64 };
struct ThreadCpuSample {
    int main_tid;
    double main_ms;
    int count;                  // other threads listed
    int tid[THREAD_CPU_MAX];
    double ms[THREAD_CPU_MAX];  // CPU time used since the thread began, ms
};
void thread_cpu_sample(ThreadCpuSample *sample);
double thread_cpu_critical_ms(const ThreadCpuSample &before, const ThreadCpuSample &after);

// Share of the picture's pixels that differ from the clear colour (8-bit compare).
double drawn_share(const Image &image, const float clear[3]);

// Per-frame figures collected over a run, and their reports.
struct FrameFigure {
    int entry;
    double render_ms;
    double cpu_ms;
    double share;
};
// A write that fails removes the incomplete file (when it is a regular file).
bool write_figures_csv(const std::string &path, const std::vector<FrameFigure> &figures, std::string *error);
void print_scene_summary(const std::vector<FrameFigure> &figures);
// The p-quantile (0..1) of values, linear between the two nearest ranks (the
// median of an even count is the mean of the middle two); 0 for none.
double quantile(std::vector<double> values, double p);

// Video through the ffmpeg command-line tool: raw RGB frames on its stdin.
// video_close waits for ffmpeg, then has ffprobe count the video's frames:
// the file must be readable to its end (an MP4 whose index was never written
// is not) and hold exactly `frames` of them.
bool video_open(const CaptureOptions &options, int64_t frames, std::string *error);
bool video_write(const Image &image, std::string *error);
bool video_close(int64_t frames, std::string *error);
// The number of video frames ffprobe counts in a file, or -1 when it cannot
// read the file (the reason in *error).
int64_t probe_video_frames(const std::string &path, std::string *error);

// Progress on standard error: a bar with the time left on a terminal, a line
// every tenth otherwise.
void progress_begin(const char *what, int64_t total, bool quiet);
void progress_step(int64_t done);
// Ends the bar; "done" is said only for a run that succeeded.
void progress_end(bool succeeded);

// Contact sheet: labelled thumbnails of the middle of each entry, THUMB_WIDTH
// x THUMB_HEIGHT whatever the picture's size: each thumbnail pixel is the mean
// of the frame pixels it covers (4 x 4 at 1024x768).
enum { SHEET_COLUMNS = 8, THUMB_WIDTH = DESIGN_WIDTH / 4, THUMB_HEIGHT = DESIGN_HEIGHT / 4, SHEET_GAP = 8,
       LABEL_HEIGHT = 34 };
void sheet_geometry(int cells, int *width, int *height);
// The top-left corner of cell i (its thumbnail; the label sits below it).
void sheet_cell_origin(int i, int *x, int *y);
void sheet_place(Image *sheet, int cell, const Image &frame, const std::string &line1, const std::string &line2);

// The built-in 5x7 label font: draws text in white at scale, returns the width in pixels.
int label_draw(Image *image, int x, int y, int scale, const std::string &text);
int label_width(int scale, const std::string &text);

// The runs.
bool run_range(const CaptureOptions &options, std::string *error);
bool run_sheet(const CaptureOptions &options, std::string *error);
