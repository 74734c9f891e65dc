// Replacing a settings file: readers see the old file or the new one, a failed write leaves the
// old one, and writers in several processes keep each other's keys.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "platform/faults.h"
#include "tests/platform/profile_fixture.h"
#include "tests/support/child_process.h"

namespace {

using ProfileReplace = ProfileFolder;

// A set makes the comparison independent of the order in which the folder is listed. Tests compare
// it whole, so one stray temporary file is enough to fail them.
std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST_F(ProfileReplace, ReaderOfTheOldFileKeepsItWhole) {
    Put("control.ini", "[s]\nk=old\n");
    const int fd = open(PathOf("control.ini").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // The descriptor opened above stays with the old file. Were the file rewritten in place, the
    // read below would see new bytes or a mixture.
    ASSERT_EQ(Set("s", "k", "new"), TRUE);
    char buffer[64] = {};
    const ssize_t n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "[s]\nk=old\n");
    EXPECT_EQ(Bytes(), "[s]\nk=new\n");
}

TEST_F(ProfileReplace, WriteFailingMidwayLeavesTheOldFileAndNoLeftovers) {
    const std::string old = "[s]\r\nk=1\r\n";
    Put("control.ini", old);
    // The limit is set in a child because it holds for a whole process, and an ordinary process
    // cannot raise its hard limit again.
    vok::test::ChildProcess child([] {
        // The disk fills up after 64 bytes of the new file.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(4096, 'x');
        return Set("s", "big", big.c_str()) == FALSE ? 0 : 1;
    });
    EXPECT_EQ(child.WaitForExit(), 0) << "the write must report its failure";
    EXPECT_EQ(Bytes(), old);
    // The lock file remains after a write, failed or not. A partial copy of the settings would
    // show here as a third name.
    EXPECT_EQ(Entries(folder), (std::set<std::string>{"control.ini", ".vok-settings.lock"}));
}

TEST_F(ProfileReplace, InjectedFaultWritesNothing) {
    Put("control.ini", "[s]\nk=1\n");
    vok::faults::FailNth("WritePrivateProfileString", 1);
    EXPECT_EQ(Set("s", "k", "2"), FALSE);
    EXPECT_EQ(Bytes(), "[s]\nk=1\n");
    EXPECT_EQ(Set("s", "k", "2"), TRUE);
    EXPECT_EQ(Bytes(), "[s]\nk=2\n");
}

TEST_F(ProfileReplace, ConcurrentWritersKeepAllTheirKeys) {
    Put("control.ini", "; shared\n[keep]\nx=1\n");
    constexpr int kKeys = 200;
    // The pipe is a starting gate: no byte is sent through it, and its closing is the signal.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<std::unique_ptr<vok::test::ChildProcess>> children;
    for (int p = 0; p < 2; ++p) {
        children.push_back(std::make_unique<vok::test::ChildProcess>([&start, p] {
            // A read reports the end of a pipe when no process holds its writing end any more. A
            // child that kept its own copy open would wait for itself for ever.
            close(start[1]);
            char c;
            while (read(start[0], &c, 1) > 0) {
            }  // both begin when the parent closes the pipe
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "p" + std::to_string(p) + "_" + std::to_string(k);
                // The writers use different sections and keys, so neither may overwrite the other.
                // If one read the file before the other's write and replaced it afterwards, the
                // other's key would be gone.
                if (Set(p == 0 ? "s" : "t", key.c_str(), key.c_str()) != TRUE) return 1;
            }
            return 0;
        }));
        ASSERT_TRUE(children.back()->Started());
    }
    close(start[0]);
    close(start[1]);
    EXPECT_EQ(children[0]->WaitForExit(), 0);
    EXPECT_EQ(children[1]->WaitForExit(), 0);

    int missing = 0;
    for (int p = 0; p < 2; ++p) {
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "p" + std::to_string(p) + "_" + std::to_string(k);
            if (Get(p == 0 ? "s" : "t", key.c_str(), "") != key) ++missing;
        }
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(Get("keep", "x"), "1");
    EXPECT_TRUE(Bytes().starts_with("; shared\n[keep]\nx=1\n"));
    EXPECT_EQ(Entries(folder), (std::set<std::string>{"control.ini", ".vok-settings.lock"}));
}

// Writers killed at random moments of their writes leave partial copies of the file beside it;
// the next write, under the writers' lock, clears them, and the file is whole throughout.
TEST_F(ProfileReplace, WritersKilledMidWriteLeaveNoTemporaryAfterTheNextWrite) {
    std::string others = "; settings of other programs\r\n[others]\r\n";
    // The 4000 lines make about 199 KB, so that copying the file takes long enough for a kill to
    // land in the middle of it.
    for (int i = 0; i < 4000; ++i)
        others += "key" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
    Put("control.ini", others + "[s]\r\nk=0\r\n");
    std::mt19937 random(20261220);
    int killedMidWrite = 0;
    for (int round = 0; round < 300; ++round) {
        vok::test::ChildProcess writer([] {
            // The loop ends with the kill alone. The return after it gives the lambda its int
            // result.
            for (int i = 1;; ++i) Set("s", "k", std::to_string(i).c_str());
            return 0;
        });
        ASSERT_TRUE(writer.Started());
        // A moment somewhere in the first few writes.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::microseconds(random() % 3000);
        // The wait is 0 to 2999 microseconds. It spins because a sleep may last noticeably longer
        // than asked.
        while (std::chrono::steady_clock::now() < until) {
        }
        writer.Signal(SIGKILL);
        // The writer must be gone before the folder is listed, or the list could show a temporary
        // file of a write still going on.
        writer.WaitForExit();
        for (const std::string& name : Entries(folder)) {
            // A leftover may be counted again in a later round if the next writer dies before
            // clearing it. The sum therefore tells whether kills hit a write, not how many did.
            if (name.starts_with(".control.ini.")) ++killedMidWrite;
        }
    }
    EXPECT_GT(killedMidWrite, 0) << "no writer was killed while writing: the test shows nothing";
    ASSERT_EQ(Set("s", "k", "last"), TRUE);
    EXPECT_EQ(Entries(folder), (std::set<std::string>{"control.ini", ".vok-settings.lock"}));
    // The value of k depends on how far the killed writers came, so the last write sets a known
    // one. Everything before it must be unchanged byte for byte.
    EXPECT_EQ(Bytes(), others + "[s]\r\nk=last\r\n") << "a line was lost or torn";
}

}  // namespace
