// vok as one of XScreenSaver's hacks, run by XScreenSaver's own daemon (Debian's xscreensaver
// package) on a private X server. The daemon refuses to run as root, so it runs as nobody
// (uid 65534) with a home of its own and a copy of vok it can run, listed as `vok --root` in its
// programs. Selected, vok cuts the desktop the daemon grabbed; deactivated, it ends.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/host/sdl/black_square.h"
#include "tests/host/sdl/x_server.h"

namespace xtest {
namespace {

using namespace std::chrono_literals;
using vok::host::Picture;

constexpr int kW = 640, kH = 480;
constexpr uid_t kNobody = 65534;

// Squares of saturated colours, none of them black or grey, so that cuts stand out.
Picture Desktop() {
    static const std::uint32_t colours[] = {0xE04020, 0x20A0E0, 0x40C040, 0xE0C020, 0xA040C0};
    Picture p{kW, kH, {}};
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) p.pixels.push_back(colours[(x / 40 + y / 30) % 5]);
    }
    return p;
}

int SameAsDesktop(const Picture& shot, const Picture& desktop) {
    int same = 0;
    if (shot.pixels.size() != desktop.pixels.size()) return 0;
    for (std::size_t i = 0; i < shot.pixels.size(); ++i) {
        same += (shot.pixels[i] & 0xFFFFFF) == desktop.pixels[i];
    }
    return same;
}

bool Installed(const char* program) {
    return access((std::string("/usr/bin/") + program).c_str(), X_OK) == 0;
}

// The processes whose environment holds this entry (NAME=value): with the test's own home,
// those the daemon started.
std::vector<pid_t> ProcessesWith(const std::string& variable) {
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return found;
    while (const dirent* e = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        if (pid <= 0 || pid == getpid() || variable.empty()) continue;
        // Whole entries only: NAME=value between the separating NULs.
        const std::string env =
            '\0' + vok::test::ReadFile("/proc/" + std::to_string(pid) + "/environ") + '\0';
        if (env.find('\0' + variable + '\0') != std::string::npos) found.push_back(pid);
    }
    closedir(proc);
    return found;
}

// Processes running this program file.
std::vector<pid_t> Running(const std::string& program) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
        if (pid <= 0) continue;
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", ec);
        if (!ec && exe == program) found.push_back(pid);
    }
    return found;
}

class XScreenSaverDaemon : public ::testing::Test {
  protected:
    void SetUp() override {
        const bool ci = std::getenv("CI") != nullptr;
        if (!Installed("xscreensaver") || !Installed("xscreensaver-command")) {
            if (ci) FAIL() << "XScreenSaver is missing (scripts/setup.sh installs xscreensaver)";
            GTEST_SKIP() << "XScreenSaver is not installed (scripts/setup.sh installs it)";
        }
        if (geteuid() != 0) {
            if (ci) FAIL() << "this test runs XScreenSaver's daemon as nobody: it needs root";
            GTEST_SKIP() << "runs XScreenSaver's daemon as nobody (uid 65534), which needs root";
        }
        if (!XvfbInstalled()) FAIL() << "Xvfb is missing (scripts/setup.sh installs it)";
        server_ = std::make_unique<XServer>(kW, kH);
        server_->SetRootPicture(desktop_);

        // The daemon's user can reach the folder; the home and the runtime folder are its own;
        // the copy of vok is root's, and the daemon's user may run it.
        chmod(scratch_.path().c_str(), 0755);
        for (const char* folder : {"home", "run", "bin"}) {
            const std::string path = scratch_.File(folder);
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path;
            if (folder[0] != 'b') {
                ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
            }
        }
        vok_ = scratch_.File("bin/vok");
        std::filesystem::copy_file(VOK_BINARY, vok_);
        chmod(vok_.c_str(), 0755);
        scratch_.Write("home/.xscreensaver",
                       "timeout: 1:00:00\n"
                       "cycle: 0\n"
                       "lock: False\n"
                       "fade: False\n"
                       "unfade: False\n"
                       "splash: False\n"
                       "dpmsEnabled: False\n"
                       "grabDesktopImages: True\n"
                       "grabVideoFrames: False\n"
                       "chooseRandomImages: False\n"
                       "mode: one\n"
                       "selected: 0\n"
                       "programs: \"Vok\" " +
                           vok_ + " --root \\n\n");
        ASSERT_EQ(chown(scratch_.File("home/.xscreensaver").c_str(), kNobody, kNobody), 0);
        home_ = "HOME=" + scratch_.File("home");
        env_ = {home_, "DISPLAY=" + server_->name(), "PATH=/usr/bin:/bin",
                "XDG_RUNTIME_DIR=" + scratch_.File("run"), "SDL_AUDIODRIVER=dummy"};

        vok::test::ChildSpec daemon;
        daemon.args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                       "--",      "xscreensaver",  "-no-splash",    "-verbose"};
        daemon.env = env_;
        daemon.output = scratch_.File("daemon.txt");
        daemon.errors = scratch_.File("daemon.txt");
        daemon_ = std::make_unique<vok::test::ChildProcess>(daemon);
        ASSERT_TRUE(daemon_->Started());
        ASSERT_TRUE(Eventually([&] { return Command({"-version"}) == 0; }, 30s)) << Log();
    }

    void TearDown() override {
        if (daemon_) {
            Command({"-exit"});
            daemon_->WaitForExit(20s);
            daemon_.reset();
        }
        // What the daemon started and left (none, normally), known by the home given to it
        // alone: ended by its id.
        if (!home_.empty()) {
            EXPECT_TRUE(Eventually([&] { return ProcessesWith(home_).empty(); }, 10s));
            for (const pid_t pid : ProcessesWith(home_)) kill(pid, SIGKILL);
        }
        server_.reset();
    }

    // xscreensaver-command, as the daemon's user; its exit code.
    int Command(const std::vector<std::string>& what) const {
        vok::test::ChildSpec spec;
        spec.args = {"setpriv", "--reuid=65534",       "--regid=65534", "--clear-groups",
                     "--",      "xscreensaver-command"};
        spec.args.insert(spec.args.end(), what.begin(), what.end());
        spec.env = env_;
        return vok::test::RunToEnd(spec, 20s);
    }
    std::string Log() const { return "the daemon's log:\n" + scratch_.Read("daemon.txt"); }

    vok::test::ScratchFolder scratch_{"vok-xscreensaver"};
    Picture desktop_ = Desktop();
    std::unique_ptr<XServer> server_;
    std::string vok_;
    std::string home_;
    std::vector<std::string> env_;
    std::unique_ptr<vok::test::ChildProcess> daemon_;
};

TEST_F(XScreenSaverDaemon, SelectedVokCutsTheGrabbedDesktopAndDeactivatingEndsIt) {
    ASSERT_TRUE(Running(vok_).empty());
    ASSERT_EQ(Command({"-select", "1"}), 0) << Log();
    ASSERT_TRUE(Eventually([&] { return !Running(vok_).empty(); }, 20s)) << Log();
    // A whole cell fallen out, and the rest of the screen the desktop the daemon grabbed.
    Picture shot;
    EXPECT_TRUE(Eventually(
        [&] {
            shot = server_->Screenshot();
            return HasBlackSquare(shot, 80) && SameAsDesktop(shot, desktop_) > kW * kH / 2;
        },
        90s))
        << "same as the desktop: " << SameAsDesktop(shot, desktop_) << " of " << kW * kH << "\n"
        << Log();

    ASSERT_EQ(Command({"-deactivate"}), 0) << Log();
    EXPECT_TRUE(Eventually([&] { return Running(vok_).empty(); }, 20s)) << Log();
}

}  // namespace
}  // namespace xtest
