// test_options.cpp -- the command-line table: good lines and the one line a bad one gives
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

OptionsResult parse(std::vector<const char *> args, ShowOptions *out)
{
    args.insert(args.begin(), "demo_dove");
    return parse_options(static_cast<int>(args.size()), args.data(), out);
}

TEST(Options, NoOptionsGiveTheDefaults)
{
    ShowOptions o = {};
    ASSERT_EQ(parse({}, &o), OPTIONS_OK);
    EXPECT_FALSE(o.window || o.mode_switch || o.no_sound || o.no_vsync || o.author || o.help || o.version);
    EXPECT_EQ(o.window_width, 1024);
    EXPECT_EQ(o.window_height, 768);
    EXPECT_EQ(o.author_entry, -1);
    EXPECT_EQ(o.author_at, -1.0f);
}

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
    };
    for (const Case &c : cases) {
        std::string line;
        for (const char *a : c.args)
            line += std::string(a) + " ";
        SCOPED_TRACE(line);
        ShowOptions o = default_options();
        o.no_vsync = true;   // a marker: a refused line leaves *out untouched
        ASSERT_EQ(parse(c.args, &o), OPTIONS_BAD);
        EXPECT_TRUE(o.no_vsync);
        std::string error = options_error;
        EXPECT_NE(error.find(c.names), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(Options, HelpListsEveryOption)
{
    std::string help = options_help_text();
    for (const char *name : {"--window [WxH]", "--mode-switch", "--no-sound", "--no-vsync", "--author", "--entry N",
                             "--at SECONDS", "--version", "--help"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    EXPECT_EQ(help.back(), '\n');
}

} // namespace
