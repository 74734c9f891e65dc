#include "app/options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vok::app {
namespace {

using ::testing::HasSubstr;

struct GoodCase {
    std::vector<std::string> args;
    std::string commandLine;
    void (*check)(const Options&);
};

TEST(LauncherOptions, HostOptionsThenTheProgramsCommandLine) {
    const GoodCase cases[] = {
        {{},
         "",
         [](const Options& o) {
             EXPECT_EQ(o.width, 640);
             EXPECT_EQ(o.height, 480);
             EXPECT_FALSE(o.endTime);
             EXPECT_EQ(o.timelapse, 1);
             EXPECT_EQ(o.action, Options::Action::Run);
         }},
        {{"/s"}, "/s", nullptr},
        {{"-c"}, "-c", nullptr},  // one dash: the program's switch, not a host option
        {{"/s", "extra", "words"}, "/s extra words", nullptr},
        {{"--size", "800x600", "/s"},
         "/s",
         [](const Options& o) {
             EXPECT_EQ(o.width, 800);
             EXPECT_EQ(o.height, 600);
         }},
        {{"--size=1X2", "s"},
         "s",
         [](const Options& o) {
             EXPECT_EQ(o.width, 1);
             EXPECT_EQ(o.height, 2);
         }},
        {{"--seconds", "2.5", "--realtime", "--headless"},
         "",
         [](const Options& o) {
             EXPECT_EQ(o.endTime, 2500u);
             EXPECT_TRUE(o.realtime);
             EXPECT_TRUE(o.headless);
         }},
        {{"--seconds=0"}, "", [](const Options& o) { EXPECT_EQ(o.endTime, 0u); }},
        // After "--" everything is the command line, even words that look like options.
        {{"--", "--size", "1x1"}, "--size 1x1", [](const Options& o) { EXPECT_EQ(o.width, 640); }},
        // So is everything after the first word of it.
        {{"/s", "--seconds", "3"},
         "/s --seconds 3",
         [](const Options& o) { EXPECT_FALSE(o.endTime); }},
        {{"--desktop", "d.png", "--windir", "w", "--input", "i.txt", "--screenshot", "s.png",
          "--record", "r.gif", "--timelapse", "5", "--audio", "a.wav", "/c"},
         "/c",
         [](const Options& o) {
             EXPECT_EQ(o.desktop, "d.png");
             EXPECT_EQ(o.windir, "w");
             EXPECT_EQ(o.input, "i.txt");
             EXPECT_EQ(o.screenshot, "s.png");
             EXPECT_EQ(o.record, "r.gif");
             EXPECT_EQ(o.timelapse, 5);
             EXPECT_EQ(o.audio, "a.wav");
         }},
        {{"--size", "10x10", "--size", "20x30"},
         "",
         [](const Options& o) { EXPECT_EQ(o.width, 20); }},
        {{"--", "caf\xC3\xA9"}, "caf\xE9", nullptr},  // passed on in the platform's character set
        {{"--help", "--bogus"},
         "",
         [](const Options& o) { EXPECT_EQ(o.action, Options::Action::Help); }},
        {{"--module-description"},
         "",
         [](const Options& o) { EXPECT_EQ(o.action, Options::Action::ModuleDescription); }},
    };
    for (const GoodCase& c : cases) {
        const Options o = ParseOptions(c.args);
        EXPECT_EQ(o.commandLine, c.commandLine) << ::testing::PrintToString(c.args);
        if (c.check != nullptr) c.check(o);
    }
}

struct BadCase {
    std::vector<std::string> args;
    const char* message;
};

TEST(LauncherOptions, BadOptionsSayWhatIsWrong) {
    const BadCase cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--size"}, "--size needs a value"},
        {{"--size="}, "--size needs a value"},
        {{"--size", "640"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "x480"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "-1x5"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x480"}, "out of range"},
        {{"--size", "5000x480"}, "out of range"},
        {{"--seconds", "soon"}, "--seconds needs a number of seconds"},
        {{"--seconds", "-3"}, "--seconds needs a number of seconds"},
        {{"--timelapse", "0", "--record", "r.gif"}, "--timelapse needs a whole number"},
        {{"--timelapse", "3"}, "--timelapse needs --record"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--desktop"}, "--desktop needs a value"},
        {{"--", "\xFF"}, "the command line cannot be passed on"},
    };
    for (const BadCase& c : cases) {
        try {
            ParseOptions(c.args);
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(c.args);
        } catch (const UsageError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << ::testing::PrintToString(c.args);
        }
    }
}

}  // namespace
}  // namespace vok::app
