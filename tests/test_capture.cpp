// test_capture.cpp -- the capture tool: PNG rows and channels, read-back orientation, frame counts, determinism, the intro, video, sheet, errors
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>

#include "core/gl.h"
#include "support/gl_env.h"
#include "support/test_files.h"
#include "tools/capture/capture.h"

namespace fs = std::filesystem;

struct RunResult {
    int code;
    std::string out, err;
};

// Runs the capture executable with the show's run folder; arguments must not need quoting.
// prefix goes before the command (shell assignments or a ulimit).
static RunResult run_capture(const std::string &args, const std::string &run_dir = DOVE_RUN_DIR,
                             const std::string &prefix = "")
{
    TempDir logs;
    std::string command = prefix + std::string(CAPTURE_EXE) + " --run-dir " + run_dir + " " + args + " > " +
                          logs.file("out") + " 2> " + logs.file("err");
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(logs.file("out")), read_text(logs.file("err"))};
}

static std::vector<std::string> png_files(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

static Image load_png(const std::string &path)
{
    Image image;
    std::string error;
    EXPECT_TRUE(png_read(path, &image, &error)) << error;
    return image;
}

static const uint8_t *pixel(const Image &image, int x, int y)
{
    return &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
}

static double non_black_share(const Image &image)
{
    const float black[3] = {0, 0, 0};
    return drawn_share(image, black);
}

// An 'F' in a 4x5 picture, given bottom row first the way GL hands it out:
// the bar of the F is the top row, so it is the *last* row of the input.
TEST(CapturePng, WritesRowsTopDownAndKeepsChannels)
{
    const char *top_down[5] = {"RRRR", "R...", "RGG.", "R...", "R..B"};
    std::vector<uint8_t> bottom_up;
    for (int y = 4; y >= 0; y--) {
        for (int x = 0; x < 4; x++) {
            char c = top_down[y][x];
            bottom_up.push_back(c == 'R' ? 200 : 0);
            bottom_up.push_back(c == 'G' ? 150 : 0);
            bottom_up.push_back(c == 'B' ? 100 : 0);
        }
    }
    Image image;
    flip_rows(bottom_up.data(), 4, 5, &image);
    TempDir dir;
    std::string error;
    ASSERT_TRUE(png_write(dir.file("f.png"), image, 6, &error)) << error;
    Image back = load_png(dir.file("f.png"));
    ASSERT_EQ(back.width, 4);
    ASSERT_EQ(back.height, 5);
    for (int y = 0; y < 5; y++) {
        for (int x = 0; x < 4; x++) {
            char c = top_down[y][x];
            const uint8_t *p = pixel(back, x, y);
            EXPECT_EQ(p[0], c == 'R' ? 200 : 0) << x << "," << y;
            EXPECT_EQ(p[1], c == 'G' ? 150 : 0) << x << "," << y;
            EXPECT_EQ(p[2], c == 'B' ? 100 : 0) << x << "," << y;
        }
    }
}

TEST(CapturePng, UnwritablePathIsAnError)
{
    Image image;
    image.width = image.height = 1;
    image.rgb = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(png_write("/nonexistent-folder/x.png", image, 6, &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
    EXPECT_FALSE(png_write("/dev/full", image, 6, &error));
}

// The real read-back: red in the top-left corner of the screen, green in the
// bottom-right, must land at the top-left and bottom-right of the picture.
TEST(CaptureReadBack, TopOfTheScreenIsTheFirstRow)
{
    gl_context_open();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, DESIGN_HEIGHT - 8, 16, 8);   // GL counts rows from the bottom
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(DESIGN_WIDTH - 4, 0, 4, 2);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    Image image;
    read_frame(&image);
    ASSERT_EQ(image.width, DESIGN_WIDTH);
    ASSERT_EQ(image.height, DESIGN_HEIGHT);
    const uint8_t *top_left = pixel(image, 0, 0), *inside = pixel(image, 15, 7), *below = pixel(image, 0, 8);
    const uint8_t *bottom_right = pixel(image, DESIGN_WIDTH - 1, DESIGN_HEIGHT - 1);
    const uint8_t *top_right = pixel(image, DESIGN_WIDTH - 1, 0);
    EXPECT_EQ(top_left[0], 255);
    EXPECT_EQ(top_left[1], 0);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(below[0], 0);
    EXPECT_EQ(bottom_right[0], 0);
    EXPECT_EQ(bottom_right[1], 255);
    EXPECT_EQ(top_right[1], 0);
}

TEST(CaptureLabelFont, DrawsGlyphsUprightAndUnknownCharactersAsBoxes)
{
    struct Case {
        const char *text;
        const char *rows[7];
    } cases[] = {
        {"F", {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {"f", {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {"7", {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {"~", {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}},
    };
    for (const Case &c : cases) {
        Image image;
        image.width = 7;
        image.height = 9;
        image.rgb.assign(7 * 9 * 3, 0);
        EXPECT_EQ(label_draw(&image, 1, 1, 1, c.text), 5);
        for (int y = 0; y < 9; y++) {
            for (int x = 0; x < 7; x++) {
                bool inside = x >= 1 && x < 6 && y >= 1 && y < 8;
                bool set = inside && c.rows[y - 1][x - 1] == '#';
                EXPECT_EQ(pixel(image, x, y)[0], set ? 255 : 0) << c.text << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(label_width(2, "#12"), 34);
}

TEST(CaptureFigures, QuantilesInterpolateBetweenRanks)
{
    EXPECT_DOUBLE_EQ(quantile({4, 1, 3, 2}, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(quantile({7}, 0.99), 7.0);
    EXPECT_DOUBLE_EQ(quantile({}, 0.5), 0.0);
    std::vector<double> hundred;
    for (int i = 1; i <= 100; i++)
        hundred.push_back(i);
    EXPECT_NEAR(quantile(hundred, 0.99), 99.01, 1e-9);
}

TEST(CaptureFrames, RangeHoldsRoundFpsTimesDurationFrames)
{
    struct Case {
        const char *range;
        int frames;
    } cases[] = {
        {"--start 0 --end 1 --fps 4", 4},
        {"--start 0.5 --end 1.26 --fps 10", 8},       // 7.6 rounds up
        {"--start 2 --end 2.1 --fps 30", 3},
        {"--start 318.9 --fps 2", 1},                 // to the show's end, 319.44 s
    };
    for (const Case &c : cases) {
        TempDir out;
        RunResult r = run_capture(std::string(c.range) + " --quiet --frames " + out.file("f"));
        ASSERT_EQ(r.code, 0) << c.range << "\n" << r.err;
        std::vector<std::string> names = png_files(out.file("f"));
        ASSERT_EQ(names.size(), static_cast<size_t>(c.frames)) << c.range;
        for (int k = 0; k < c.frames; k++) {
            char name[32];
            snprintf(name, sizeof name, "frame_%06d.png", k);
            EXPECT_EQ(names[k], name);
            Image image = load_png(out.file("f/") + name);
            EXPECT_EQ(image.width, DESIGN_WIDTH);
            EXPECT_EQ(image.height, DESIGN_HEIGHT);
        }
    }
    EXPECT_EQ(frame_count(0, 319.44, 30), 9583);
    EXPECT_EQ(frame_tick(5050, 1, 30), 5083);
    EXPECT_EQ(frame_tick(5050, 2, 30), 5117);
}

// Inside shake window 0 (112.08..112.47 s): the shakes draw on the random
// generator, so this also checks the walk to the start leaves it in the same place.
TEST(CaptureFrames, SameTimeGivesTheSameImageInTwoRuns)
{
    TempDir a, b;
    RunResult ra = run_capture("--start 112.3 --end 112.5 --fps 10 --quiet --frames " + a.file("f"));
    RunResult rb = run_capture("--start 112.3 --end 112.5 --fps 10 --quiet --frames " + b.file("f"));
    ASSERT_EQ(ra.code, 0) << ra.err;
    ASSERT_EQ(rb.code, 0) << rb.err;
    for (const char *name : {"frame_000000.png", "frame_000001.png"}) {
        std::string fa = read_text(a.file("f/") + name), fb = read_text(b.file("f/") + name);
        ASSERT_FALSE(fa.empty()) << name;
        EXPECT_TRUE(fa == fb) << name << " differs between two runs";
    }
}

// Walking to a start time runs the driver on the same frame grid as a capture
// that started earlier, so the timeline, the shakes and the random generator
// agree: the frames at 112.2 and 112.3 s (a mesh scene inside shake window 0,
// with nothing carried between frames but the clear colour) are identical.
TEST(CaptureFrames, LateStartMatchesAnEarlierStart)
{
    TempDir early, late;
    RunResult re = run_capture("--start 111.5 --end 112.4 --fps 10 --quiet --frames " + early.file("f"));
    RunResult rl = run_capture("--start 112.2 --end 112.4 --fps 10 --quiet --frames " + late.file("f"));
    ASSERT_EQ(re.code, 0) << re.err;
    ASSERT_EQ(rl.code, 0) << rl.err;
    EXPECT_TRUE(read_text(early.file("f/frame_000007.png")) == read_text(late.file("f/frame_000000.png")));
    EXPECT_TRUE(read_text(early.file("f/frame_000008.png")) == read_text(late.file("f/frame_000001.png")));
}

// The intro is black until flash 0 of flash_times_a at 5 s of entry time
// (0.12 s long): a textured quad over the whole screen.
TEST(CaptureIntro, FirstSecondIsBlackAndFlashShowsAt5_05)
{
    TempDir out;
    RunResult dark = run_capture("--start 0 --end 1 --fps 4 --quiet --frames " + out.file("dark"));
    ASSERT_EQ(dark.code, 0) << dark.err;
    for (const std::string &name : png_files(out.file("dark")))
        EXPECT_EQ(non_black_share(load_png(out.file("dark/") + name)), 0.0) << name;

    RunResult flash = run_capture("--start 5.05 --end 5.3 --fps 4 --quiet --frames " + out.file("flash"));
    ASSERT_EQ(flash.code, 0) << flash.err;
    ASSERT_EQ(png_files(out.file("flash")).size(), 1u);
    EXPECT_GT(non_black_share(load_png(out.file("flash/frame_000000.png"))), 0.5)
        << "no flash at 5.05 s (the intro scene and the textures draw it)";
}

TEST(CaptureFigures, CsvCountsFramesPerEntryAcrossABoundary)
{
    TempDir out;
    RunResult r = run_capture("--start 59 --end 61 --fps 5 --figures " + out.file("fig.csv"));
    ASSERT_EQ(r.code, 0) << r.err;
    std::string csv = read_text(out.file("fig.csv"));
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < csv.size()) {
        size_t nl = csv.find('\n', pos);
        lines.push_back(csv.substr(pos, nl - pos));
        pos = nl + 1;
    }
    ASSERT_EQ(lines.size(), 88u);
    EXPECT_EQ(lines[0], "entry,scene,start_s,end_s,frames,median_ms,p99_ms,cpu_median_ms,cpu_p99_ms,drawn_share,"
                        "share_p05,under_5pct");
    // 59.0 s is in entry 0 (ends 59.16); 59.2 .. 60.8 s are the nine frames of entry 1.
    EXPECT_EQ(lines[1].rfind("0,scene_intro,0.00,59.16,1,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("1,scene_knot,59.16,60.85,9,", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "2,scene_rings,60.85,68.24,0,,,,,,,");
    // The per-scene table on the terminal.
    EXPECT_NE(r.out.find("scene_knot"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("median ms"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("cpu p90"), std::string::npos) << r.out;
}

// A run folder with the show's textures and fonts and a made-up soundtrack:
// 5 s of silence, then a tone. A video from 4.5 s must start its tone 0.5 s in.
TEST(CaptureVideo, FrameCountDurationAndSoundInSync)
{
    TempDir run;
    fs::create_directory(run.file("music"));
    for (const char *sub : {"textures", "fonts"})
        fs::create_directory_symlink(fs::path(DOVE_RUN_DIR) / sub, run.file(sub));
    std::string make_music = "ffmpeg -v error -y -f lavfi -i 'aevalsrc=if(gte(t\\,5)\\,0.5*sin(2*PI*440*t)\\,0):s=44100:d=7' "
                             "-c:a libmp3lame -b:a 128k " + run.file("music/tarn_ost.mp3");
    ASSERT_EQ(std::system(make_music.c_str()), 0);

    RunResult r = run_capture("--start 4.5 --end 5.7 --fps 10 --size 1440x1080 --quiet --video " + run.file("v.mp4"),
                              run.path);
    ASSERT_EQ(r.code, 0) << r.err;
    std::string video = shell_output("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                     "stream=nb_read_frames,duration,width,height -of default=nw=1 " + run.file("v.mp4"));
    EXPECT_NE(video.find("nb_read_frames=12\n"), std::string::npos) << video;
    EXPECT_NE(video.find("duration=1.200000\n"), std::string::npos) << video;
    EXPECT_NE(video.find("width=1440\n"), std::string::npos) << video;
    EXPECT_NE(video.find("height=1080\n"), std::string::npos) << video;
    double format_duration = std::atof(
        shell_output("ffprobe -v error -show_entries format=duration -of csv=p=0 " + run.file("v.mp4")).c_str());
    EXPECT_NEAR(format_duration, 1.2, 0.05);

    // The sound: mono 16-bit samples; the first loud one marks the tone's start.
    std::string pcm = shell_output("ffmpeg -v error -i " + run.file("v.mp4") + " -map 0:a -ac 1 -ar 44100 -f s16le -");
    ASSERT_GT(pcm.size(), 44100u * 2);
    EXPECT_NEAR(static_cast<double>(pcm.size()) / 2 / 44100, 1.2, 0.05);
    size_t first_loud = pcm.size() / 2;
    for (size_t i = 0; i < pcm.size() / 2; i++) {
        int16_t s = static_cast<int16_t>(static_cast<uint8_t>(pcm[2 * i]) | (static_cast<uint8_t>(pcm[2 * i + 1]) << 8));
        if (s > 3000 || s < -3000) {
            first_loud = i;
            break;
        }
    }
    EXPECT_NEAR(static_cast<double>(first_loud) / 44100, 0.5, 0.03);
}

TEST(CaptureSheet, OneLabelledThumbnailPerEntry)
{
    TempDir out;
    RunResult r = run_capture("--sheet " + out.file("sheet.png") + " --fps 4 --preroll 0 --quiet");
    ASSERT_EQ(r.code, 0) << r.err;
    Image sheet = load_png(out.file("sheet.png"));
    int width, height;
    sheet_geometry(87, &width, &height);
    ASSERT_EQ(sheet.width, width);
    ASSERT_EQ(sheet.height, height);
    // Every cell 0..86 carries white label text under its thumbnail; the 88th slot is empty.
    for (int cell = 0; cell < 88; cell++) {
        int x, y;
        sheet_cell_origin(cell, &x, &y);
        int white = 0;
        for (int ly = y + THUMB_HEIGHT; ly < y + THUMB_HEIGHT + LABEL_HEIGHT; ly++) {
            for (int lx = x; lx < x + THUMB_WIDTH; lx++)
                white += pixel(sheet, lx, ly)[0] == 255;
        }
        if (cell < 87)
            EXPECT_GT(white, 50) << "cell " << cell;
        else
            EXPECT_EQ(white, 0);
    }
}

// A 1440x1080 frame, white in its top-left quadrant only, boxed down to a
// thumbnail: 5.625 frame pixels a thumbnail pixel, so the means at the
// quadrant's edges come from whole pixels on either side.
TEST(CaptureSheet, ThumbnailsAreBoxFilteredFromAnyPictureSize)
{
    Image frame;
    frame.width = 1440;
    frame.height = 1080;
    frame.rgb.assign(static_cast<size_t>(frame.width) * frame.height * 3, 0);
    for (int y = 0; y < 540; y++)
        for (int x = 0; x < 720; x++)
            for (int c = 0; c < 3; c++)
                frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3 + c] = c == 2 ? 100 : 255;
    Image sheet;
    sheet_geometry(1, &sheet.width, &sheet.height);
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 24);
    sheet_place(&sheet, 0, frame, "", "");
    int ox, oy;
    sheet_cell_origin(0, &ox, &oy);
    struct {
        int x, y;
        uint8_t red, blue;
    } cases[] = {
        {0, 0, 255, 100},     {127, 95, 255, 100},   // inside the quadrant, up to its last pixel
        {128, 95, 0, 0},      {127, 96, 0, 0},       // the first thumbnail pixels past it
        {255, 191, 0, 0},     {0, 191, 0, 0},
    };
    for (const auto &c : cases) {
        const uint8_t *p = pixel(sheet, ox + c.x, oy + c.y);
        EXPECT_EQ(p[0], c.red) << c.x << "," << c.y;
        EXPECT_EQ(p[2], c.blue) << c.x << "," << c.y;
    }
}

TEST(CaptureErrors, BadArgumentsAndUnwritableOutputsGiveOneLineAndFail)
{
    TempDir out;
    struct Case {
        std::string args;
        const char *says;
    } cases[] = {
        {"--frames " + out.file("f") + " --fps 0", "--fps must be above 0"},
        {"--frames " + out.file("f") + " --fps abc", "--fps needs a number"},
        {"--frames " + out.file("f") + " --size 1920x1080", "--size must be a 4:3 size WxH"},
        {"--frames " + out.file("f") + " --size 4100x3075", "got 4100x3075"},
        {"--frames " + out.file("f") + " --size 1440", "got 1440"},
        {"--frames " + out.file("f") + " --start 5 --end 4", "--end (4) must be after --start (5)"},
        {"--frames " + out.file("f") + " --end 400", "past the end of the show"},
        {"--frames " + out.file("f") + " --start 1 --end 1.01 --fps 10", "holds no frame"},
        {"--frames", "--frames needs a value"},
        {"--bogus", "unknown option '--bogus'"},
        {"--fps 10", "nothing to write"},
        {"--sheet " + out.file("s.png") + " --start 3", "cannot be combined"},
        {"--video /nonexistent-folder/v.mp4", "folder /nonexistent-folder does not exist"},
        {"--figures " + out.path, "it is a folder"},
        {"--frames /proc/capture-frames", "cannot create --frames folder"},
        {"--frames " + out.file("f") + " --run-dir /nonexistent-folder", "is not a folder"},
        {"--start 0 --end 0.5 --fps 4 --figures /dev/full", "cannot write /dev/full"},   // fails while writing
    };
    for (const Case &c : cases) {
        RunResult r = run_capture(c.args);
        EXPECT_NE(r.code, 0) << c.args;
        // Everything else the tool or the engine may print comes before the reason.
        std::string last = r.err;
        while (!last.empty() && last.back() == '\n')
            last.pop_back();
        size_t nl = last.rfind('\n');
        std::string reason = nl == std::string::npos ? last : last.substr(nl + 1);
        EXPECT_EQ(reason.rfind("capture: ", 0), 0u) << c.args << ": " << r.err;
        EXPECT_NE(reason.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
    EXPECT_FALSE(file_exists(out.file("f/frame_000000.png")));
}

// The last line of standard error.
static std::string last_line(std::string text)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    size_t nl = text.rfind('\n');
    return nl == std::string::npos ? text : text.substr(nl + 1);
}

TEST(CaptureErrors, AFailedRunTakesBackWhatItCreatedAndSaysSoLast)
{
    TempDir out, fake, empty_run;
    // An ffmpeg that does what ffmpeg does on a full disk: takes every frame,
    // leaves a file nothing can play, and exits 0.
    write_text(fake.file("ffmpeg"), "#!/bin/sh\nfor last; do :; done\ncat > /dev/null\nprintf 'no index' > \"$last\"\nexit 0\n");
    fs::permissions(fake.file("ffmpeg"), fs::perms::owner_all);
    fs::create_directory(out.file("kept"));
    write_text(out.file("kept/mine.txt"), "not the tool's");

    struct Case {
        const char *what;
        std::string args, run_dir, prefix, says;
        std::vector<std::string> gone, kept;
    } cases[] = {
        {"ffmpeg exits 0 with a broken file",
         "--start 5 --end 5.5 --fps 4 --frames " + out.file("new") + " --video " + out.file("v.mp4") + " --figures " +
             out.file("f.csv"),
         DOVE_RUN_DIR, "PATH=" + fake.path + ":$PATH ", "ffprobe cannot read " + out.file("v.mp4"),
         {out.file("v.mp4"), out.file("new"), out.file("f.csv")}, {}},
        {"the disk fills up under the frames (a file-size limit: the writes fail as on a full disk)",
         "--start 5 --end 6 --fps 4 --frames " + out.file("kept"), DOVE_RUN_DIR, "trap '' XFSZ; ulimit -f 600; ",
         "cannot write " + out.file("kept/frame_000"),
         {out.file("kept/frame_000000.png"), out.file("kept/frame_000001.png"), out.file("kept/frame_000003.png")},
         {out.file("kept/mine.txt")}},
        {"start-up fails: nothing is created", "--start 5 --end 6 --fps 4 --frames " + out.file("never"),
         empty_run.path, "", "start-up asked the show to quit", {out.file("never")}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RunResult r = run_capture(c.args, c.run_dir, c.prefix);
        EXPECT_EQ(r.code, 1) << r.err;
        std::string last = last_line(r.err);
        EXPECT_EQ(last.rfind("capture: ", 0), 0u) << r.err;
        EXPECT_NE(last.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("done"), std::string::npos) << "no success is claimed: " << r.err;
        for (const std::string &path : c.gone)
            EXPECT_FALSE(fs::exists(path)) << path;
        for (const std::string &path : c.kept)
            EXPECT_TRUE(fs::exists(path)) << path;
    }
    EXPECT_TRUE(fs::is_directory(out.file("kept"))) << "a folder the tool did not make stays";
}

TEST(CaptureVideo, TheCountOfAFinishedVideoIsCheckedByFfprobe)
{
    TempDir out;
    RunResult r = run_capture("--start 5 --end 5.5 --fps 8 --quiet --video " + out.file("v.mp4"));
    ASSERT_EQ(r.code, 0) << r.err;
    std::string error;
    EXPECT_EQ(probe_video_frames(out.file("v.mp4"), &error), 4) << error;
    // The same file cut short loses its index (written at the front by +faststart, so cut the end).
    fs::resize_file(out.file("v.mp4"), fs::file_size(out.file("v.mp4")) / 2);
    int64_t cut = probe_video_frames(out.file("v.mp4"), &error);
    EXPECT_NE(cut, 4) << "a cut file does not pass as whole";
}

// In a child: writes with files limited to 50000 bytes (the picture needs
// about 200000). 0 when the write failed and left nothing behind.
static int png_write_under_a_size_limit(const std::string &path, const Image &image)
{
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {50000, 50000};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    bool ok = png_write(path, image, 0, &error);
    return ok ? 2 : file_exists(path) ? 3 : 0;
}

TEST(CapturePng, AWriteThatFailsLeavesNoHalfFile)
{
    TempDir dir;
    Image noisy;
    noisy.width = 256;
    noisy.height = 256;
    noisy.rgb.resize(256 * 256 * 3);
    uint32_t state = 23;
    for (uint8_t &b : noisy.rgb) {
        state = state * 214013u + 2531011u;
        b = static_cast<uint8_t>(state >> 16);
    }
    std::string path = dir.file("cut.png");
    EXPECT_EXIT(exit(png_write_under_a_size_limit(path, noisy)), ::testing::ExitedWithCode(0), "");
    std::string error;
    EXPECT_FALSE(png_write("/dev/full", noisy, 0, &error));
    EXPECT_NE(error.find("cannot write /dev/full"), std::string::npos) << error;
    EXPECT_TRUE(fs::exists("/dev/full")) << "a device is never removed";
}

TEST(CaptureErrors, ArgumentErrorsPrintExactlyOneLine)
{
    RunResult r = run_capture("--fps 0 --frames /tmp/never-made");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    RunResult help = run_capture("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--video FILE.mp4"), std::string::npos);
}
