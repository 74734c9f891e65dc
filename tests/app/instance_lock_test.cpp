#include "app/instance_lock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vok::app {
namespace {

class PreviousInstance : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vok-run-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());  // mode 0700, as a runtime folder is
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string folder_;
};

// Another copy of the launcher, as far as the lock goes: a child process that takes the lock,
// tells what it saw, and holds the lock until it is ended.
class Copy {
  public:
    Copy() {
        int up[2], down[2];
        EXPECT_EQ(pipe(up), 0);
        EXPECT_EQ(pipe(down), 0);
        pid_ = fork();
        if (pid_ == 0) {
            // Only its own pipe ends: an inherited end of another copy's pipe would keep that
            // copy from ever seeing its end.
            for (int fd = 3; fd < 1024; ++fd) {
                if (fd != up[1] && fd != down[0]) close(fd);
            }
            std::string warning;
            const InstanceLock lock = InstanceLock::Acquire(&warning);
            const char seen = !warning.empty() ? '?' : lock.OtherCopyRuns() ? '1' : '0';
            if (write(up[1], &seen, 1) != 1) _exit(3);
            char ignored;
            while (read(down[0], &ignored, 1) > 0) {
            }
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        release_ = down[1];
        char seen = 0;
        EXPECT_EQ(read(up[0], &seen, 1), 1);
        close(up[0]);
        EXPECT_NE(seen, '?');
        sawOther_ = seen == '1';
    }
    ~Copy() { End(); }

    bool SawOther() const { return sawOther_; }
    void End() {
        if (pid_ <= 0) return;
        close(release_);
        int status = 0;
        waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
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
}

}  // namespace
}  // namespace vok::app
