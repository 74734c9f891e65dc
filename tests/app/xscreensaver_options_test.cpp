// The launcher's options for the display and for XScreenSaver's way of running hacks, and how
// they fit with the virtual screen's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/options.h"

namespace vok::app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using XS = Options::XScreenSaver;

// Runs the two steps in the order they need: parsing first, then FinishOptions, which changes the
// parsed options in place. `window` plays the part of $XSCREENSAVER_WINDOW, nullptr meaning that
// it is not set, so the tests leave the real environment alone. A UsageError from either step
// passes through to the caller, which cannot tell which step refused.
Options Finished(const std::vector<std::string>& args, const char* window = nullptr) {
    Options o = ParseOptions(args);
    FinishOptions(&o, window);
    return o;
}

// The table fixes the order of precedence: a window on the command line, then the variable, then
// -root. With "-root --sound limited" and the variable at 0x400001, the result is Window mode on
// 0x400001 with sound 2, not Root.
TEST(DisplayOptions, XScreenSaversWaysOfHandingOverAWindow) {
    const struct {
        std::vector<std::string> args;
        const char* environment;  // $XSCREENSAVER_WINDOW
        XS mode;
        // Ids are read as decimal or, after 0x or 0X, as hexadecimal: "4194305" is the same window
        // as 0x400001, and "0X1F" is 31. 0 is free to mean no window because it is refused as an
        // id.
        unsigned long window;
        // 0 means --sound was not given; full, limited and none are 1, 2 and 3, and the digit may
        // be given in place of the word.
        int sound;
    } cases[] = {
        {{"-root"}, nullptr, XS::Root, 0, 0},
        {{"--root"}, "", XS::Root, 0, 0},
        {{"-window-id", "0x2a00007"}, nullptr, XS::Window, 0x2a00007, 0},
        {{"-window-id=123"}, nullptr, XS::Window, 123, 0},
        {{"--window-id", "0X1F"}, nullptr, XS::Window, 0x1F, 0},
        // XScreenSaver sets the variable and runs the hack's command, -root and all.
        {{"-root", "--sound", "limited"}, "0x400001", XS::Window, 0x400001, 2},
        {{}, "4194305", XS::Window, 4194305, 0},
        // XScreenSaver's panel: the hack's command with the preview's window added; the window
        // wins over -root in either order, the variable set or not.
        {{"--root", "--window-id", "0x2a00007"}, "0x2a00007", XS::Window, 0x2a00007, 0},
        {{"-root", "-window-id", "0x1"}, nullptr, XS::Window, 1, 0},
        {{"-window-id", "0x1", "-root"}, nullptr, XS::Window, 1, 0},
        // A window given on the command line wins over the variable.
        {{"-window-id", "0x10"}, "0x20", XS::Window, 0x10, 0},
        {{"-root", "--sound=3"}, nullptr, XS::Root, 0, 3},
        {{"-root", "--sound", "full"}, nullptr, XS::Root, 0, 1},
    };
    for (const auto& c : cases) {
        const Options o = Finished(c.args, c.environment);
        EXPECT_EQ(o.xscreensaver, c.mode) << c.args.front();
        EXPECT_EQ(o.windowId, c.window) << c.args.front();
        EXPECT_EQ(o.sound, c.sound) << c.args.front();
        // None of these rows holds a word for the program, so "/s" is filled in for them. A row
        // bringing its own, such as "-root /c", is refused further down.
        EXPECT_EQ(o.commandLine, "/s") << "the hack always runs the saver";
    }
}

TEST(DisplayOptions, WithoutXScreenSaverTheCommandLineIsThePrograms) {
    // --desktop and --screenshot go with --sdl here, so neither of them is tied to the virtual
    // screen.
    const Options o = Finished({"--sdl", "--desktop", "d.png", "--screenshot", "s.png", "/c"});
    EXPECT_TRUE(o.sdl);
    EXPECT_EQ(o.xscreensaver, XS::None);
    EXPECT_EQ(o.commandLine, "/c");
    // After the first word of the command line nothing is an option, -root neither.
    EXPECT_EQ(Finished({"/s", "-root"}).commandLine, "/s -root");
    // "--" has already ended the host options, so -root is a word for the program and does not
    // select a mode.
    EXPECT_EQ(Finished({"--", "-root"}).xscreensaver, XS::None);
    // The virtual screen ignores XScreenSaver's variable.
    EXPECT_EQ(Finished({"--headless", "/s"}, "0x400001").xscreensaver, XS::None);
}

TEST(DisplayOptions, OptionsOnlyTheVirtualScreenHasChooseIt) {
    for (const char* option : {"--seconds", "--input", "--record", "--audio", "--size"}) {
        // --size is the one option in the list that needs two sides; "1" will do for the others,
        // as a number of seconds or as a file name. The std::string makes == compare text, where
        // two const char* would compare addresses.
        const std::string value = std::string(option) == "--size" ? "10x10" : "1";
        const Options o = Finished({option, value, "/s"});
        // The option's name is kept, not just a flag, so that a later refusal can say what chose
        // the headless screen, as in "(--seconds chose it)".
        EXPECT_EQ(o.headlessOption, option);
    }
    // Stands outside the loop because it takes no value.
    EXPECT_EQ(Finished({"--realtime", "/s"}).headlessOption, "--realtime");
    EXPECT_EQ(Finished({"--screenshot", "s.png", "--desktop", "d.png"}).headlessOption, "");
}

// Refusals come from clashes between options, from bad values and from the variable. An id must be
// read whole: "0x" has no digits and "12ab" has letters without the prefix, so it is refused, not
// cut to 12. The last row shows that a malformed variable is refused even when the arguments ask
// only for "/s".
TEST(DisplayOptions, OptionsThatDoNotFitTogetherAreRefusedWithTheReason) {
    const struct {
        std::vector<std::string> args;
        const char* environment;
        const char* message;
    } cases[] = {
        {{"--headless", "--sdl"}, nullptr, "--headless and --sdl cannot be used together"},
        {{"--headless", "-root"}, nullptr, "cannot be used with --headless"},
        {{"--sdl", "--seconds", "3"}, nullptr, "--seconds is for the headless screen"},
        {{"-root", "--input", "i.txt"}, nullptr, "in XScreenSaver's mode"},
        {{"--sound", "full", "/s"}, nullptr, "--sound is for XScreenSaver's mode"},
        {{"-root", "--sound", "loud"}, nullptr, "--sound needs full, limited or none"},
        {{"-root", "/c"}, nullptr, "takes no command line, not \"/c\""},
        {{"-window-id", "0"}, nullptr, "-window-id needs an X window id"},
        {{"-window-id", "0x"}, nullptr, "-window-id needs an X window id"},
        {{"-window-id", "12ab"}, nullptr, "-window-id needs an X window id"},
        {{"-window-id"}, nullptr, "--window-id needs a value"},
        {{"/s"}, "window", "$XSCREENSAVER_WINDOW holds no X window id: \"window\""},
    };
    for (const auto& c : cases) {
        try {
            Finished(c.args, c.environment);
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const UsageError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

// --pixel-size (XScreenSaver's 1 to 3) and --scale (1 to 4) are one setting, the later given
// winning; they and --fps are the display's, so the headless screen refuses them.
TEST(DisplayOptions, PixelSizeScaleAndFrameRate) {
    // A pixelSize of 0 means that neither option was given, which works because both ranges start
    // at 1. One field serves both, so "--pixel-size 2 --scale 3" ends as 3 and "--scale 4
    // --pixel-size 2" as 2.
    const struct {
        std::vector<std::string> args;
        const char* refusal;  // nullptr: accepted with these
        int pixelSize;
        bool fps;
    } cases[] = {
        {{"/s"}, nullptr, 0, false},
        {{"--pixel-size", "1", "/s"}, nullptr, 1, false},
        {{"--pixel-size=3", "/s"}, nullptr, 3, false},
        {{"--scale", "4", "/c"}, nullptr, 4, false},
        {{"--scale", "1"}, nullptr, 1, false},
        {{"--pixel-size", "2", "--scale", "3", "/s"}, nullptr, 3, false},  // the later wins
        {{"--scale", "4", "--pixel-size", "2", "/s"}, nullptr, 2, false},
        {{"--fps", "-root"}, nullptr, 0, true},
        {{"--fps", "--pixel-size", "2", "-window-id", "0x2a"}, nullptr, 2, true},
        {{"--sdl", "--fps", "/s"}, nullptr, 0, true},
        {{"--pixel-size", "0"},
         "--pixel-size needs a whole number from 1 to 3, not \"0\"",
         0,
         false},
        {{"--pixel-size", "4"},
         "--pixel-size needs a whole number from 1 to 3, not \"4\"",
         0,
         false},
        {{"--scale", "0"}, "--scale needs a whole number from 1 to 4, not \"0\"", 0, false},
        {{"--scale", "5"}, "--scale needs a whole number from 1 to 4, not \"5\"", 0, false},
        {{"--scale", "-2"}, "--scale needs a whole number from 1 to 4", 0, false},
        {{"--scale", "2x"}, "--scale needs a whole number from 1 to 4", 0, false},
        {{"--fps=1"}, "--fps takes no value", 0, false},
        {{"--headless", "--fps", "/s"},
         "--fps is for the display; the headless screen has none (--headless chose it)",
         0,
         false},
        {{"--pixel-size", "2", "--headless"}, "--pixel-size is for the display", 0, false},
        {{"--seconds", "5", "--scale", "2", "/s"},
         "--scale is for the display; the headless screen has none (--seconds chose it)",
         0,
         false},
        {{"-pixel-size", "2"}, "host options take two dashes", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        try {
            const Options o = Finished(c.args);
            if (c.refusal != nullptr) {
                ADD_FAILURE() << "accepted";
                // A row that expects a refusal holds only fillers in its last two members, so
                // comparing them would add misleading failures.
                continue;
            }
            EXPECT_EQ(o.pixelSize, c.pixelSize);
            EXPECT_EQ(o.showFps, c.fps);
            // displayOption must be filled exactly when one of these options was given: "--fps
            // -root" has pixelSize 0 but fps true, so a name is expected. The headless screen's
            // refusal quotes such a name.
            EXPECT_EQ(o.displayOption.empty(), c.pixelSize == 0 && !c.fps);
        } catch (const UsageError& e) {
            if (c.refusal == nullptr) {
                ADD_FAILURE() << "refused: " << e.what();
            } else {
                EXPECT_THAT(e.what(), HasSubstr(c.refusal));
            }
        }
    }
}

TEST(DisplayOptions, HelpNamesTheDisplayAndXScreenSaversOptions) {
    const std::string help = UsageText(true);
    // The last entry is a phrase, not an option: the help must also say which of --pixel-size and
    // --scale wins.
    for (const char* option : {"--sdl", "-root", "-window-id", "--sound", "[headless]",
                               "--pixel-size", "--scale", "--fps", "the later of the two wins"}) {
        EXPECT_THAT(help, HasSubstr(option));
    }
}

TEST(DisplayOptions, HelpWithoutADisplayHostNamesNoneOfTheDisplaysOptions) {
    const std::string help = UsageText(false);
    // These are searched for as plain substrings, so even a passing mention in another option's
    // description fails the test.
    for (const char* option :
         {"--sdl", "-root", "-window-id", "--sound", "$DISPLAY", "XScreenSaver", "[headless]",
          "--pixel-size", "--scale", "--fps", "[display]"}) {
        EXPECT_THAT(help, Not(HasSubstr(option))) << option;
    }
    // Guards the check above, which a help text with nothing in it would pass.
    for (const char* option : {"--headless", "--size", "--seconds", "--screenshot", "--help"}) {
        EXPECT_THAT(help, HasSubstr(option)) << option;
    }
}

}  // namespace
}  // namespace vok::app
