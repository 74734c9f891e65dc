// The entry's set-up and undoing around both modes: the pen extension, the help message and
// hook, and the exit codes when the saver window cannot be made.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/user/internal.h"
#include "resources/resource_image.h"
#include "shell/program.h"
#include "tests/support/fake_host.h"

namespace {

using vok::accounting::Kind;

// At file scope because the plain function below, reached through a FARPROC, cannot capture the
// fixture; SetUp empties it so that no test sees another's calls.
std::vector<std::pair<int, int>> penCalls;

void RegisterPenApp(WORD flags, BOOL registering) {
    penCalls.emplace_back(flags, registering);
}

class EntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(vok::platform::Start(&host_));
        const auto image = vok::resources::Image();
        // The platform has to be started first; the module handle from here is the instance that
        // every Run passes to WinMain.
        instance_ = vok::kernel::RegisterModule(image.data(), image.size());
        ASSERT_TRUE(instance_);
        penCalls.clear();
    }
    void TearDown() override { vok::platform::Stop(); }

    // WinMain gets a writable copy of the command line, which must fit in 64 bytes with its
    // terminator. A non-null previous instance makes the run a second copy; the default is a first
    // one.
    int Run(const char* commandLine, HINSTANCE previous = HINSTANCE{}) {
        char line[64];
        lstrcpy(line, commandLine);
        return WinMain(instance_, previous, line, SW_SHOWNORMAL);
    }

    vok::test::FakeHost host_;
    HINSTANCE instance_;
};

TEST_F(EntryTest, RegistersWithThePenExtensionAndUnregistersAtTheEnd) {
    const auto image = vok::resources::Image();
    HMODULE pen = vok::kernel::RegisterModule(image.data(), image.size());
    ASSERT_TRUE(vok::kernel::RegisterExport(pen, "RegisterPenApp",
                                            reinterpret_cast<FARPROC>(RegisterPenApp)));
    vok::user::SetPenExtension(pen);
    // A second copy in run mode ends at once, with the set-up done and undone around it.
    EXPECT_EQ(Run("/s", HINSTANCE{1}), 0);
    // Pairs of flags and registering: flags 1 both times, first with TRUE at the start, then with
    // FALSE at the end.
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 0}};
    EXPECT_EQ(penCalls, expected);
}

TEST_F(EntryTest, WithoutAPenExtensionNothingIsCalled) {
    EXPECT_EQ(Run("/s", HINSTANCE{1}), 0);
    EXPECT_TRUE(penCalls.empty());
}

TEST_F(EntryTest, TheHookLivesOnlyWhileTheEntryRuns) {
    // Compared with the count before the run, so hooks that live for other reasons do not matter.
    const int hooks = vok::accounting::Live(Kind::Hook);
    EXPECT_EQ(Run("/s", HINSTANCE{1}), 0);
    EXPECT_NE(HelpMessage, 0u);
    EXPECT_EQ(vok::accounting::Live(Kind::Hook), hooks);
    EXPECT_EQ(vok::accounting::Live(Kind::ProcInstance), 0);
}

TEST_F(EntryTest, NoHelpMessageMeansNoHook) {
    vok::faults::FailAll("RegisterWindowMessage");
    // Made counts creations, so a hook that was made and removed again would show here, while Live
    // would miss it.
    const long long hooksMade = vok::accounting::Made(Kind::Hook);
    EXPECT_EQ(Run("/s", HINSTANCE{1}), 0);
    EXPECT_EQ(HelpMessage, 0u);
    EXPECT_EQ(vok::accounting::Made(Kind::Hook), hooksMade);
}

TEST_F(EntryTest, ASaverWindowThatCannotBeMadeEndsWithExitCode0) {
    for (const char* call : {"RegisterClass", "CreateWindowEx"}) {
        // Without this the RegisterClass failure would still be in force in the second round, and
        // CreateWindowEx would not be the call under test.
        vok::faults::Clear();
        vok::faults::FailAll(call);
        EXPECT_EQ(Run("/s"), 0) << call;
        EXPECT_EQ(vok::accounting::Live(Kind::Window), 0) << call;
        EXPECT_EQ(vok::accounting::Live(Kind::Timer), 0) << call;
    }
}

TEST_F(EntryTest, AConfigurationThatCannotStartEndsWithExitCode0) {
    // Both command lines, "/c" and the empty one, must end with 0 although no procedure instance
    // can be had.
    vok::faults::FailAll("MakeProcInstance");
    EXPECT_EQ(Run("/c"), 0);
    EXPECT_EQ(Run(""), 0);
}

}  // namespace
