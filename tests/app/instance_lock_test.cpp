#include "app/instance_lock.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace vok::app {
namespace {

class PreviousInstance : public ::testing::Test {
  protected:
    void SetUp() override { setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1); }

    test::ScratchFolder scratch_{"vok-run"};  // mode 0700, as a runtime folder is
    const std::string folder_ = scratch_.path();
};

// Another copy of the launcher, as far as the lock goes: a child process that takes the lock,
// tells what it saw, and holds the lock until it is ended.
class Copy {
  public:
    Copy() {
        int up[2], down[2];
        EXPECT_EQ(pipe(up), 0);
        EXPECT_EQ(pipe(down), 0);
        child_ = std::make_unique<test::ChildProcess>([&] {
            // Only its own pipe ends: an inherited end of another copy's pipe would keep that
            // copy from ever seeing its end.
            for (int fd = 3; fd < 1024; ++fd) {
                if (fd != up[1] && fd != down[0]) close(fd);
            }
            std::string warning;
            const InstanceLock lock = InstanceLock::Acquire(&warning);
            const char seen = !warning.empty() ? '?' : lock.OtherCopyRuns() ? '1' : '0';
            if (write(up[1], &seen, 1) != 1) return 3;
            char ignored;
            while (read(down[0], &ignored, 1) > 0) {
            }
            return 0;
        });
        close(up[1]);
        close(down[0]);
        release_ = down[1];
        char seen = 0;
        pollfd told{up[0], POLLIN, 0};
        EXPECT_EQ(poll(&told, 1, 30000), 1) << "the copy did not tell what it saw";
        EXPECT_EQ(read(up[0], &seen, 1), 1);
        close(up[0]);
        EXPECT_NE(seen, '?');
        sawOther_ = seen == '1';
    }
    ~Copy() { End(); }

    bool SawOther() const { return sawOther_; }
    void End() {
        if (release_ < 0) return;
        close(release_);
        release_ = -1;
        EXPECT_EQ(child_->WaitForExit(), 0);
    }

  private:
    std::unique_ptr<test::ChildProcess> child_;
    int release_ = -1;
    bool sawOther_ = false;
};

TEST_F(PreviousInstance, ACopySeesTheOthersForAsLongAsTheyRun) {
    Copy first;
    EXPECT_FALSE(first.SawOther());
    Copy second;
    EXPECT_TRUE(second.SawOther());
    first.End();
    Copy third;  // the second still runs, though the first that held the lock has gone
    EXPECT_TRUE(third.SawOther());
    second.End();
    third.End();
    Copy alone;
    EXPECT_FALSE(alone.SawOther());
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/vok.lock"));
}

TEST_F(PreviousInstance, TheLauncherProcessAndAChildSeeEachOther) {
    std::string warning;
    const InstanceLock mine = InstanceLock::Acquire(&warning);
    EXPECT_EQ(warning, "");
    EXPECT_FALSE(mine.OtherCopyRuns());
    Copy child;
    EXPECT_TRUE(child.SawOther());
}

TEST_F(PreviousInstance, OnlyAFolderOfTheUsersOwnClosedToOthersIsUsed) {
    const std::string fallback = "/tmp/vok-" + std::to_string(getuid());
    const bool fallbackWasThere = access(fallback.c_str(), F_OK) == 0;
    const std::string open = folder_ + "/open";
    const std::string link = folder_ + "/link";
    const std::string file = folder_ + "/file";
    std::filesystem::create_directory(open);
    chmod(open.c_str(), 0755);
    std::filesystem::create_directory_symlink(folder_, link);
    std::ofstream(file) << "x";
    const struct {
        const char* xdg;  // nullptr: unset
        std::string expected;
    } cases[] = {
        {folder_.c_str(), folder_}, {nullptr, fallback},      {"", fallback},
        {"relative", fallback},     {open.c_str(), fallback}, {link.c_str(), fallback},
        {file.c_str(), fallback},
    };
    for (const auto& c : cases) {
        if (c.xdg != nullptr) {
            setenv("XDG_RUNTIME_DIR", c.xdg, 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        std::string problem;
        EXPECT_EQ(RuntimeFolder(&problem), c.expected) << (c.xdg ? c.xdg : "(unset)") << problem;
    }
    struct stat info;
    ASSERT_EQ(lstat(fallback.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    if (!fallbackWasThere) rmdir(fallback.c_str());  // only if nothing else put a lock in it
}

}  // namespace
}  // namespace vok::app
