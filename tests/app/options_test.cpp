/*
 * Feeds tables of argument lists to ParseOptions and checks the Options it returns or the
 * UsageError it throws. The first test takes accepted input and compares the command line left for
 * the program, plus single fields where a row asks for them. The second takes refused input and
 * looks for a piece of the message, and the third mixes both outcomes around the edges of numeric
 * ranges. FinishOptions is not called here, so the rows show what parsing settles by itself.
 */
#include "app/options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vok::app {
namespace {

using ::testing::HasSubstr;

// The command line is compared for every row. `check` is for rows that also set fields; a lambda
// without captures converts to this plain function pointer, and nullptr means there is nothing
// more to look at.
struct GoodCase {
    std::vector<std::string> args;
    std::string commandLine;
    void (*check)(const Options&);
};

// Host options are read from the front until "--" or the first word that is not one; the words
// from there on are joined with single spaces. So {"--size", "800x600", "/s"} sets 800 by 600 and
// leaves "/s", while {"/s", "--seconds", "3"} leaves "/s --seconds 3" and sets no end time.
TEST(LauncherOptions, HostOptionsThenTheProgramsCommandLine) {
    const GoodCase cases[] = {
        {{},
         "",
         [](const Options& o) {
             // With no arguments the defaults show. Later rows lean on them: width 640 after
             // {"--", "--size", "1x1"} proves that the size behind "--" was not applied.
             EXPECT_EQ(o.width, 640);
             EXPECT_EQ(o.height, 480);
             EXPECT_FALSE(o.endTime);
             EXPECT_EQ(o.timelapse, 1);
             EXPECT_EQ(o.speed, 1);
             EXPECT_EQ(o.action, Options::Action::Run);
         }},
        {{"/s"}, "/s", nullptr},
        {{"-c"}, "-c", nullptr},  // one dash: the program's switch, not a host option
        // The program's own rule for any other word: its dialog, "/p" without a handle too.
        {{"-x"}, "-x", nullptr},
        {{"/p"}, "/p", nullptr},
        {{"/p", "x1"}, "/p x1", nullptr},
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
             // A value may follow "=" as well as stand in the next word, and the letter between
             // the two sides may be a capital.
             EXPECT_EQ(o.width, 1);
             EXPECT_EQ(o.height, 2);
         }},
        {{"--seconds", "2.5", "--realtime", "--headless"},
         "",
         [](const Options& o) {
             // Seconds are stored as milliseconds, 2.5 * 1000 = 2500. The two switches after it
             // take no value, so they must not swallow a following word.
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
             // The values differ from one another, so one stored in the wrong field shows up.
             EXPECT_EQ(o.desktop, "d.png");
             EXPECT_EQ(o.windir, "w");
             EXPECT_EQ(o.input, "i.txt");
             EXPECT_EQ(o.screenshot, "s.png");
             EXPECT_EQ(o.record, "r.gif");
             // Accepted only because the row also has --record; --timelapse 3 alone is refused in
             // the next test.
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
        // No handler surrounds this call, so a row refused by mistake ends the test there and the
        // rows after it do not run. The --help row counts on help being settled before the unknown
        // --bogus behind it can be refused.
        const Options o = ParseOptions(c.args);
        EXPECT_EQ(o.commandLine, c.commandLine) << ::testing::PrintToString(c.args);
        if (c.check != nullptr) c.check(o);
    }
}

// `message` is only a fragment of the expected text, so the wording around it may change without
// breaking the row.
struct BadCase {
    std::vector<std::string> args;
    const char* message;
};

// The rows separate kinds of refusal. "-1x5" and "640" do not have the shape of a size, while
// "0x480" has it and fails on its range, with another message. For the preview, a number after /p
// or -P is what triggers the refusal: "/p 1234" is refused here, yet "/p" and "/p x1" are accepted
// in the test above.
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
        // Windows' preview: a window handle this window system does not have.
        {{"/p", "1234"}, "the preview is the Windows and XScreenSaver hosts' job"},
        {{"/p:1234"}, "the preview is the Windows and XScreenSaver hosts' job"},
        {{"--", "-P", "99"}, "the preview is the Windows and XScreenSaver hosts' job"},
        // A host option given one dash.
        {{"-headless", "/s"}, "host options take two dashes: --headless"},
        {{"-seconds=5"}, "host options take two dashes: --seconds=5"},
    };
    for (const BadCase& c : cases) {
        try {
            // The result is dropped on purpose: getting past this call at all is the failure,
            // which is recorded without leaving the loop.
            ParseOptions(c.args);
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(c.args);
        } catch (const UsageError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << ::testing::PrintToString(c.args);
        }
    }
}

// A row uses one of the two last members. With `refusal` set, `taken` is nullptr and must not be
// called.
struct LimitCase {
    std::vector<std::string> args;
    const char* refusal;  // nullptr: accepted, and `taken` holds
    bool (*taken)(const Options&);
};

// The last value inside each range is taken and the first one outside is refused, with the
// range named in the message when the option names one.
TEST(LauncherOptions, NumericLimitsHoldAtBothEdgesOfEachRange) {
    // --sound comes with -root and --timelapse with --record because they are refused without
    // them. For --seconds, 4000000.999 gives 4000000999 ms; 4000001 is refused although 4000001000
    // would still fit in 32 bits, so the limit is tighter than the clock's. 0.0001 is a tenth of a
    // millisecond and is refused, not rounded to 0.
    const LimitCase cases[] = {
        {{"--size", "1x1"},
         nullptr,
         [](const Options& o) { return o.width == 1 && o.height == 1; }},
        {{"--size", "4096x4096"},
         nullptr,
         [](const Options& o) { return o.width == 4096 && o.height == 4096; }},
        {{"--size", "0x1"}, "out of range (1 to 4096 pixels a side)", nullptr},
        {{"--size", "1x0"}, "out of range (1 to 4096 pixels a side)", nullptr},
        {{"--size", "4097x4096"}, "out of range (1 to 4096 pixels a side)", nullptr},
        {{"--size", "4096x4097"}, "out of range (1 to 4096 pixels a side)", nullptr},
        {{"--timelapse", "1", "--record", "r.gif"},
         nullptr,
         [](const Options& o) { return o.timelapse == 1; }},
        {{"--timelapse", "1000000", "--record", "r.gif"},
         nullptr,
         [](const Options& o) { return o.timelapse == 1000000; }},
        {{"--timelapse", "0", "--record", "r.gif"}, "from 1 to 1000000", nullptr},
        {{"--timelapse", "1000001", "--record", "r.gif"}, "from 1 to 1000000", nullptr},
        // The virtual clock counts 32-bit milliseconds.
        {{"--seconds", "0"}, nullptr, [](const Options& o) { return o.endTime == 0u; }},
        {{"--seconds", "0.001"}, nullptr, [](const Options& o) { return o.endTime == 1u; }},
        {{"--seconds", "4000000.999"},
         nullptr,
         [](const Options& o) { return o.endTime == 4000000999u; }},
        {{"--seconds", "4000001"}, "--seconds needs a number of seconds", nullptr},
        {{"--seconds", "0.0001"}, "--seconds needs a number of seconds", nullptr},
        {{"--sound", "1", "-root"}, nullptr, [](const Options& o) { return o.sound == 1; }},
        {{"--sound", "3", "-root"}, nullptr, [](const Options& o) { return o.sound == 3; }},
        {{"--sound", "0", "-root"}, "--sound needs full, limited or none (or 1, 2, 3)", nullptr},
        {{"--sound", "4", "-root"}, "--sound needs full, limited or none (or 1, 2, 3)", nullptr},
        {{"-window-id", "1"}, nullptr, [](const Options& o) { return o.windowId == 1u; }},
        {{"-window-id", "0x1"}, nullptr, [](const Options& o) { return o.windowId == 1u; }},
        {{"-window-id", "0"}, "-window-id needs an X window id", nullptr},
        {{"-window-id", "0x0"}, "-window-id needs an X window id", nullptr},
        // XScreenSaver's speed slider, on every host.
        {{"--speed", "1"}, nullptr, [](const Options& o) { return o.speed == 1; }},
        {{"--speed", "10", "-root"}, nullptr, [](const Options& o) { return o.speed == 10; }},
        {{"--speed", "0"}, "--speed needs a whole number from 1 to 10", nullptr},
        {{"--speed", "11"}, "--speed needs a whole number from 1 to 10", nullptr},
        {{"--speed", "2.5"}, "--speed needs a whole number from 1 to 10", nullptr},
    };
    for (const LimitCase& c : cases) {
        // Adds the row's arguments to any failure below, in the handler too, since all rows report
        // from the same few lines.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        try {
            const Options o = ParseOptions(c.args);
            if (c.refusal != nullptr) {
                ADD_FAILURE() << "accepted";
            } else {
                // Kept apart from a refusal: the option was accepted, but a different number was
                // stored.
                EXPECT_TRUE(c.taken(o)) << "taken as another value";
            }
        } catch (const UsageError& e) {
            if (c.refusal == nullptr) {
                ADD_FAILURE() << "refused: " << e.what();
            } else {
                EXPECT_THAT(e.what(), HasSubstr(c.refusal));
            }
        }
    }
}

}  // namespace
}  // namespace vok::app
