// test_options.cpp -- the command-line table: good lines and the one line a bad one gives
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// The vector arrives by value, so putting the program name in front as argv[0] leaves the caller's
// case untouched.
OptionsResult parse(std::vector<const char *> args, ShowOptions *out)
{
    args.insert(args.begin(), "demo_dove");
    return parse_options(static_cast<int>(args.size()), args.data(), out);
}

// A zero-initialised struct must come back with the defaults filled in, where -1 for the entry and
// -1.0 for the time mean "not given".
TEST(Options, NoOptionsGiveTheDefaults)
{
    ShowOptions o = {};
    ASSERT_EQ(parse({}, &o), OPTIONS_OK);
    EXPECT_FALSE(o.window || o.mode_switch || o.no_sound || o.no_vsync || o.author || o.help || o.version);
    EXPECT_EQ(o.window_width, 1024);
    EXPECT_EQ(o.window_height, 768);
    EXPECT_EQ(o.author_entry, -1);
    EXPECT_EQ(o.author_at, -1.0f);
    EXPECT_EQ(o.picture, PICTURE_BY_RENDERER);
}

// The size's separator may be x or X. The accepted sizes are exact 4:3 from 640 to 4096 wide; for
// example, 1400x1050 passes because 1400 * 3 = 4200 = 1050 * 4. When --picture is repeated, the
// last one decides.
TEST(Options, PictureTakesNativeOrAFourByThreeSize)
{
    struct Case {
        std::vector<const char *> args;
        PictureChoice picture;
        int width, height;
    } cases[] = {
        {{"--picture", "native"},                        PICTURE_NATIVE, 0, 0},
        {{"--picture", "1440x1080"},                     PICTURE_FIXED,  1440, 1080},
        {{"--picture", "640X480"},                       PICTURE_FIXED,  640, 480},     // the smallest
        {{"--picture", "4096x3072", "--window"},         PICTURE_FIXED,  4096, 3072},   // the largest
        {{"--picture", "1400x1050"},                     PICTURE_FIXED,  1400, 1050},   // height not a multiple of 4
        {{"--picture", "1024x768", "--picture", "native"}, PICTURE_NATIVE, 1024, 768},  // the last one counts
    };
    for (const Case &c : cases) {
        // The trace names the value that follows the first --picture.
        SCOPED_TRACE(std::string(c.args[1]));
        ShowOptions o = {};
        ASSERT_EQ(parse(c.args, &o), OPTIONS_OK) << options_error;
        EXPECT_EQ(o.picture, c.picture);
        if (c.picture == PICTURE_FIXED) {
            EXPECT_EQ(o.picture_width, c.width);
            EXPECT_EQ(o.picture_height, c.height);
        }
    }
}

// --window takes a size only when the next argument is one; otherwise it keeps 1024x768. The case
// 64x16384 marks accepted ends, while 63 and 16385 are refused below.
TEST(Options, GoodCommandLines)
{
    struct Case {
        std::vector<const char *> args;
        bool window, mode_switch, no_sound;
        int width, height, entry;
        float at;
    } cases[] = {
        {{"--window"},                              true,  false, false, 1024, 768, -1, -1.0f},
        {{"--window", "1920x1080"},                 true,  false, false, 1920, 1080, -1, -1.0f},
        {{"--window", "800X600", "--no-sound"},     true,  false, true,  800, 600, -1, -1.0f},
        {{"--window", "--no-sound"},                true,  false, true,  1024, 768, -1, -1.0f},
        {{"--no-sound", "--window", "64x16384"},    true,  false, true,  64, 16384, -1, -1.0f},
        {{"--mode-switch"},                         false, true,  false, 1024, 768, -1, -1.0f},
        {{"--no-sound"},                            false, false, true,  1024, 768, -1, -1.0f},
        {{"--author", "--entry", "86"},             false, false, false, 1024, 768, 86, -1.0f},
        {{"--author", "--at", "12.5"},              false, false, false, 1024, 768, -1, 12.5f},
    };
    for (const Case &c : cases) {
        std::string line;
        for (const char *a : c.args)
            line += std::string(a) + " ";
        SCOPED_TRACE(line);
        ShowOptions o = {};
        // On a refusal, options_error is printed, and after success it must be empty.
        ASSERT_EQ(parse(c.args, &o), OPTIONS_OK) << options_error;
        EXPECT_EQ(o.window, c.window);
        EXPECT_EQ(o.mode_switch, c.mode_switch);
        EXPECT_EQ(o.no_sound, c.no_sound);
        EXPECT_EQ(o.window_width, c.width);
        EXPECT_EQ(o.window_height, c.height);
        EXPECT_EQ(o.author_entry, c.entry);
        EXPECT_EQ(o.author_at, c.at);
        EXPECT_STREQ(options_error, "");
    }
}

// A refused value appears quoted in the message. A refused combination instead names the option at
// fault: --mode-switch after --window, --author when --entry comes without it, and --at beside
// --entry.
TEST(Options, BadCommandLinesGiveOneLineNamingTheOption)
{
    struct Case {
        std::vector<const char *> args;
        const char *names;   // the line must mention this
    } cases[] = {
        {{"--fullscreen"},                    "'--fullscreen'"},
        {{"--window", "1920x1080", "-w"},     "'-w'"},
        {{"--no-sound", "extra"},             "'extra'"},
        {{"--window", "1920"},                "'1920'"},
        {{"--window", "1920x"},               "'1920x'"},
        {{"--window", "x1080"},               "'x1080'"},
        {{"--window", "63x480"},              "'63x480'"},
        {{"--window", "640x16385"},           "'640x16385'"},
        {{"--window", "640x480junk"},         "'640x480junk'"},
        {{"--window", "--mode-switch"},       "--mode-switch"},
        {{"--author", "--entry", "87"},       "'87'"},
        {{"--author", "--entry"},             "--entry"},
        {{"--author", "--at", "319.44"},      "'319.44'"},
        {{"--author", "--at", "nan"},         "'nan'"},
        {{"--entry", "3"},                    "--author"},
        {{"--author", "--entry", "3", "--at", "4"}, "--at"},
        {{"--picture"},                       "--picture"},
        {{"--picture", "1920x1080"},          "'1920x1080'"},   // not 4:3
        {{"--picture", "1025x768"},           "'1025x768'"},    // one column off 4:3
        {{"--picture", "636x477"},            "'636x477'"},     // 4:3, below 640 wide
        {{"--picture", "4100x3075"},          "'4100x3075'"},   // 4:3, above 4096 wide
        {{"--picture", "Native"},             "'Native'"},
    };
    for (const Case &c : cases) {
        std::string line;
        for (const char *a : c.args)
            line += std::string(a) + " ";
        SCOPED_TRACE(line);
        // No case sets no_vsync, so if the marker survives, a refused parse wrote nothing into
        // *out.
        ShowOptions o = default_options();
        o.no_vsync = true;   // a marker: a refused line leaves *out untouched
        ASSERT_EQ(parse(c.args, &o), OPTIONS_BAD);
        EXPECT_TRUE(o.no_vsync);
        std::string error = options_error;
        EXPECT_NE(error.find(c.names), std::string::npos) << error;
        // The message must be one line, with no newline anywhere in it.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

// Each option must appear in its usage form, with its argument shape, and the text must end with a
// newline.
TEST(Options, HelpListsEveryOption)
{
    std::string help = options_help_text();
    for (const char *name : {"--window [WxH]", "--mode-switch", "--picture native|WxH", "--no-sound", "--no-vsync",
                             "--author", "--entry N", "--at SECONDS", "--version", "--help"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    EXPECT_EQ(help.back(), '\n');
}

} // namespace
