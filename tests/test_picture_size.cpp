// test_picture_size.cpp -- the show drawn at twice the design's size: every scene, its text and its fire against 1024x768
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "support/test_files.h"
#include "tools/capture/capture.h"

namespace {

// One frame of each scene, at a show time inside one of its longer entries
// (the intro twice: a texture flash and a title word).
struct Shot {
    const char *scene;
    double time;   // s
    double tolerance;   // largest mean difference allowed, levels per channel (0..255)
};
// Tolerances: the mean absolute difference per channel between the 2048x1536
// frame reduced 2x with a box filter and the 1024x768 frame, as measured on
// llvmpipe (in brackets), with room above it. Edges differ by their
// antialiasing, the fire's points and the text by their rasterisation at
// each size; anything drawn at the wrong place or size differs by far more.
const Shot shots[] = {
    {"intro flash", 5.05, 0.5},    // [0.12]
    {"intro title", 46.3, 0.5},    // [0.12]
    {"rings", 78.4, 0.5},          // [0.06]
    {"knot", 72.0, 0.5},           // [0.10]
    {"chevrons", 103.0, 0.5},      // [0.08]
    {"lattice", 125.0, 1.0},       // [0.26]
    {"head", 149.6, 0.5},          // [0.04]
    {"car", 154.2, 1.0},           // [0.31]
    {"figure", 176.0, 0.5},        // [0.06]
    {"fire", 194.3, 0.5},          // [0.16]
    {"credits", 300.2, 5.0},       // [2.84]
};
const int SHOT_COUNT = sizeof shots / sizeof shots[0];

// Renders one frame at a show time and size with the capture tool, into dir/name.png.
void capture_frame(const TempDir &dir, const std::string &name, double time, const char *size)
{
    char args[256];
    snprintf(args, sizeof args, " --run-dir %s --size %s --start %.3f --end %.3f --fps 10 --preroll 0.2 --quiet",
             DOVE_RUN_DIR, size, time, time + 0.1);
    std::string command = std::string(CAPTURE_EXE) + args + " --frames " + dir.file(name) + " 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    ASSERT_EQ(std::rename(dir.file(name + "/frame_000000.png").c_str(), dir.file(name + ".png").c_str()), 0);
}

Image load(const std::string &path)
{
    Image image;
    std::string error;
    EXPECT_TRUE(png_read(path, &image, &error)) << error;
    return image;
}

// Each pixel the rounded mean of the 2x2 block it stands for.
Image halve(const Image &big)
{
    Image small;
    small.width = big.width / 2;
    small.height = big.height / 2;
    small.rgb.resize(static_cast<size_t>(small.width) * small.height * 3);
    for (int y = 0; y < small.height; y++)
        for (int x = 0; x < small.width; x++)
            for (int c = 0; c < 3; c++) {
                auto at = [&](int dx, int dy) {
                    return big.rgb[(static_cast<size_t>(2 * y + dy) * big.width + 2 * x + dx) * 3 + c];
                };
                int sum = at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1);
                small.rgb[(static_cast<size_t>(y) * small.width + x) * 3 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return small;
}

double mean_difference(const Image &a, const Image &b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.rgb.size(); i++)
        sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}

// The lit pixels (any channel above half) of a band of rows, as a box.
struct Box {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};
Box lit_box(const Image &image, int from_row, int to_row)
{
    Box b;
    for (int y = from_row; y < to_row; y++)
        for (int x = 0; x < image.width; x++) {
            const uint8_t *p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
            if (p[0] > 127 || p[1] > 127 || p[2] > 127) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
    return b;
}

// The rows of the lowest line of text: the lit rows from the bottom up to the first blank row above them.
Box lowest_line(const Image &image)
{
    int bottom = image.height - 1;
    while (bottom > 0 && lit_box(image, bottom, bottom + 1).right < 0)
        bottom--;
    int top = bottom;
    while (top > 0 && lit_box(image, top - 1, top).right >= 0)
        top--;
    return lit_box(image, top, bottom + 1);
}

class PictureSize2x : public ::testing::Test {
protected:
    static TempDir *frames;
    static void SetUpTestSuite()
    {
        frames = new TempDir();
        for (int i = 0; i < SHOT_COUNT; i++) {
            capture_frame(*frames, "small_" + std::to_string(i), shots[i].time, "1024x768");
            capture_frame(*frames, "large_" + std::to_string(i), shots[i].time, "2048x1536");
        }
    }
    static void TearDownTestSuite() { delete frames; }
    static Image small(int i) { return load(frames->file("small_" + std::to_string(i) + ".png")); }
    static Image large(int i) { return load(frames->file("large_" + std::to_string(i) + ".png")); }
    static int shot_index(const char *scene)
    {
        for (int i = 0; i < SHOT_COUNT; i++)
            if (std::string(shots[i].scene) == scene)
                return i;
        return -1;
    }
};
TempDir *PictureSize2x::frames = nullptr;

TEST_F(PictureSize2x, EverySceneReducedByABoxFilterMatchesTheDesignSize)
{
    for (int i = 0; i < SHOT_COUNT; i++) {
        SCOPED_TRACE(shots[i].scene);
        Image a = small(i), b = large(i);
        ASSERT_EQ(a.width, 1024);
        ASSERT_EQ(b.width, 2048);
        ASSERT_EQ(b.height, 1536);
        // The shot must show something besides its background (the colour of its corner).
        const uint8_t *corner = a.rgb.data();
        const float background[3] = {corner[0] / 255.0f, corner[1] / 255.0f, corner[2] / 255.0f};
        EXPECT_GT(drawn_share(a, background), 0.005) << "the shot shows nothing to compare";
        double mean = mean_difference(halve(b), a);
        printf("  %-12s mean difference %.2f levels per channel\n", shots[i].scene, mean);
        EXPECT_LE(mean, shots[i].tolerance);
    }
}

TEST_F(PictureSize2x, TextLandsAtTheSamePlaceWithGlyphsTwiceAsTall)
{
    int i = shot_index("credits");
    Image a = small(i), b = large(i);
    // Line 0 ("dove") is the lowest on screen; its glyphs are rasterised at 72
    // pixels instead of 36, so its box is twice as large and twice as far
    // from the corner, give or take the hinting of each size and the whole
    // pixels glyphs are placed on (3 pixels at 2048x1536, 1.5 at 1024x768).
    const int slack = 3;
    Box la = lowest_line(a), lb = lowest_line(b);
    ASSERT_GE(la.right, 0);
    EXPECT_NEAR(lb.bottom - lb.top + 1, 2 * (la.bottom - la.top + 1), slack);
    EXPECT_NEAR(lb.right - lb.left + 1, 2 * (la.right - la.left + 1), slack);
    EXPECT_NEAR(lb.top, 2 * la.top, slack);
    EXPECT_NEAR(lb.left, 2 * la.left, slack);
    // All eleven lines on screen together, the longest of 40 characters: each
    // glyph advances by its advance at 1024x768, scaled, so no line drifts.
    Box wa = lit_box(a, 0, a.height), wb = lit_box(b, 0, b.height);
    EXPECT_NEAR(wb.top, 2 * wa.top, slack);
    EXPECT_NEAR(wb.bottom, 2 * wa.bottom + 1, slack);
    EXPECT_NEAR(wb.left, 2 * wa.left, slack);
    EXPECT_NEAR(wb.right, 2 * wa.right + 1, slack);
}

TEST_F(PictureSize2x, TheFireCoversTheSameShareOfThePicture)
{
    int i = shot_index("fire");
    const float black[3] = {0, 0, 0};
    double share_a = drawn_share(small(i), black), share_b = drawn_share(large(i), black);
    printf("  fire drawn share: %.4f at 1024x768, %.4f at 2048x1536\n", share_a, share_b);
    EXPECT_GT(share_a, 0.05);
    EXPECT_NEAR(share_b, share_a, 0.03 * share_a);
}

}  // namespace
