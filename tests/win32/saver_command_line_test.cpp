// The screen saver's command line as Windows and its Settings page write it.
#include "app/win32/saver_command_line.h"

#include <gtest/gtest.h>

namespace {

using vok::app::win32::ParseSaverCommandLine;
using vok::app::win32::SaverCommand;
using vok::app::win32::SaverUsageError;
using Action = SaverCommand::Action;

TEST(SaverCommandLine, EachSwitchInEachSpellingGivesItsActionWindowAndProgramLine) {
    const struct {
        std::vector<std::string> args;
        Action action;
        std::uintptr_t window;
        const char* programLine;
    } cases[] = {
        {{}, Action::Configure, 0, ""},
        {{"/s"}, Action::Saver, 0, "/s"},
        {{"/S"}, Action::Saver, 0, "/s"},
        {{"-s"}, Action::Saver, 0, "/s"},
        {{"/c"}, Action::Configure, 0, "/c"},
        {{"/c:132618"}, Action::Configure, 132618, "/c"},
        {{"-C:0x2A"}, Action::Configure, 42, "/c"},
        {{"/c", "99"}, Action::Configure, 99, "/c"},
        {{"/p", "65656"}, Action::Preview, 65656, "/s"},
        {{"/P:7"}, Action::Preview, 7, "/s"},
        {{"-p", "8"}, Action::Preview, 8, "/s"},
        {{"/l", "9"}, Action::Preview, 9, "/s"},
        {{"/a", "1234"}, Action::ChangePassword, 1234, ""},
        {{"/A"}, Action::ChangePassword, 0, ""},
        {{"--windir", "D:\\v", "/s"}, Action::Saver, 0, "/s"},
        {{"--help", "/bogus"}, Action::Help, 0, ""},
        {{"--module-description"}, Action::ModuleDescription, 0, ""},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const SaverCommand command = ParseSaverCommandLine(c.args);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.window, c.window);
        EXPECT_EQ(command.ProgramCommandLine(), c.programLine);
    }
    EXPECT_EQ(ParseSaverCommandLine({"--windir=E:\\s", "/c"}).windir, "E:\\s");
}

TEST(SaverCommandLine, WhatIsNotASaversCommandLineIsRefusedNamingTheWord) {
    const struct {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"/p"}, "/p"},                  // the preview needs its window
        {{"/p:"}, "/p:"},                // nor an empty number
        {{"/p", "abc"}, "abc"},          // nor a word
        {{"/p", "0"}, "\"0\""},          // nor no window
        {{"/p", "-5"}, "-5"},            // nor a negative one
        {{"/s", "5"}, "5"},              // the saver takes none
        {{"/s:5"}, "/s"},                // in either spelling
        {{"/x"}, "/x"},                  // no such switch
        {{"/save"}, "/save"},            // nor a longer word
        {{"s"}, "\"s\""},                // nor one without its / or -
        {{"/c", "12", "13"}, "13"},      // one window at most
        {{"--bogus", "/s"}, "--bogus"},  // no such option
        {{"--windir"}, "--windir"},      // without its folder
        {{"--windir="}, "--windir"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        try {
            ParseSaverCommandLine(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const SaverUsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

}  // namespace
