/*
 * Has an outside program draw into a pixmap and reads the pixmap back with Capture.
 * XScreenSaverImage finds the helper, creates the pixmap, has RunHelper start the program and
 * WaitFor wait for it, then turns the status into a picture or a reason. Status 0 means success,
 * -1 out of time and -2 not started; exit codes and signal numbers are not negative, so they
 * cannot be mistaken for these.
 */
#include "host/x11/xscreensaver_image.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "host/x11/x11_capture.h"

extern char** environ;

namespace vok::x11 {
namespace {

constexpr const char* kHelper = "xscreensaver-getimage";
constexpr const char* kFolders[] = {"/usr/libexec/xscreensaver", "/usr/lib/xscreensaver",
                                    "/usr/local/libexec/xscreensaver"};
constexpr auto kPollEvery = std::chrono::milliseconds(10);

bool Executable(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

std::string Hex(Xid id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// Waits for the child; gives its exit status, or -1 after killing it when time ran out.
int WaitFor(pid_t pid, int timeoutMs) {
    // The steady clock does not jump when the system's time is set.
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= due) {
            kill(pid, SIGKILL);
            // Collects the killed child, which would otherwise stay as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(kPollEvery);
    }
    // A death by signal is put above 128, as shells report it: signal 11 gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunHelper(const std::string& helper, Xid window, Xid pixmap, int timeoutMs) {
    std::vector<std::string> words = {helper, Hex(window), Hex(pixmap)};
    std::vector<char*> argv;
    // The pointers lead into words, so words must stay unchanged until the spawn is done.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard input is empty and its output and messages are dropped.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn does not search $PATH, so argv[0] has to be the path FindImageHelper gave.
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? WaitFor(pid, timeoutMs) : -2;
}

}  // namespace

std::string FindImageHelper() {
    if (const char* path = std::getenv("PATH")) {
        std::stringstream folders(path);
        std::string folder;
        while (std::getline(folders, folder, ':')) {
            // An empty $PATH entry is passed over, not taken as the current folder.
            if (!folder.empty() && Executable(folder + "/" + kHelper))
                return folder + "/" + kHelper;
        }
    }
    for (const char* folder : kFolders) {
        if (Executable(std::string(folder) + "/" + kHelper))
            return std::string(folder) + "/" + kHelper;
    }
    return {};
}

bool XScreenSaverImage(Display* display, Xid window, int width, int height, int timeoutMs,
                       host::Picture* out, std::string* why, int scale) {
    const std::string helper = FindImageHelper();
    if (helper.empty()) {
        *why = std::string(kHelper) + " is not installed";
        return false;
    }
    const int depth = DefaultDepth(display, DefaultScreen(display));
    const Pixmap pixmap =
        XCreatePixmap(display, window, static_cast<unsigned>(width * scale),
                      static_cast<unsigned>(height * scale), static_cast<unsigned>(depth));
    // The helper names the pixmap over its own connection, so the server must have handled its
    // creation before the helper starts.
    XSync(display, False);
    const int status = RunHelper(helper, window, pixmap, timeoutMs);
    bool ok = false;
    if (status == 0) {
        // At scale 2, a 960 x 540 picture comes from a 1920 x 1080 pixmap.
        ok = Capture(display, pixmap, width, height, out, why, scale);
    } else if (status == -1) {
        *why = helper + " did not finish within " + std::to_string(timeoutMs / 1000) + " s";
    } else if (status == -2) {
        *why = "cannot start " + helper;
    } else {
        *why = helper + " failed (exit status " + std::to_string(status) + ")";
    }
    XFreePixmap(display, pixmap);
    XSync(display, False);
    return ok;
}

}  // namespace vok::x11
