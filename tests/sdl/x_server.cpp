/*
 * Gives the screen tests a private X display and runs the program under test on it. XServer starts
 * Xvfb, keeps an Xlib connection for the desktop picture and the window list, and runs outside
 * tools for screenshots and input. Scratch holds the folders a run may write to, and Vok starts
 * the program with both, passed through its arguments and environment, so server and folder must
 * exist before it. Since the program works on its own time, callers poll with Eventually, which
 * also drives WaitForExit.
 */
#include "tests/sdl/x_server.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "host/headless/png_file.h"

extern char** environ;

namespace xtest {
namespace {

std::string Which(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The environment of this process with some variables replaced.
std::vector<std::string> Environment(const std::vector<std::string>& replace) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& r : replace) {
            // Names are compared up to and including the '=', so HOME= replaces HOME but leaves a
            // variable such as HOMEPAGE alone.
            replaced |= entry.compare(0, r.find('=') + 1, r, 0, r.find('=') + 1) == 0;
        }
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), replace.begin(), replace.end());
    return env;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& errors) {
    // The spawn call wants arrays of writable char pointers. They point into these copies, which
    // must not change size once the pointers are taken.
    std::vector<std::string> words = args, vars = env;
    std::vector<char*> argv, envp;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

int ExitCodeOf(int status) {
    // A death by signal becomes 128 plus its number, as shells report it: SIGTERM (15) gives 143,
    // so it can't pass for exit code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

bool XvfbInstalled() {
    return !Which("Xvfb").empty();
}

// Xvfb picks a free display number itself and writes it with a newline to the pipe given by
// -displayfd once it is ready. The newline therefore marks both the end of the number and the
// moment clients can connect.
XServer::XServer(int width, int height) : width_(width), height_(height) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0), dup2(devnull, 1), dup2(devnull, 2);
        const std::string fd = std::to_string(fds[1]);
        // -noreset: the server outlives its clients, root picture and pointer included.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen",
               "0", screen.c_str(), static_cast<char*>(nullptr));
        // Reached only if exec fails. _exit skips the exit handlers and stream buffers copied from
        // the test process.
        _exit(127);
    }
    // With the parent's write end closed, the child's death ends the pipe: read then returns 0 and
    // the loop stops at once instead of waiting out the 20 seconds.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < due) {
        if (poll(&p, 1, 200) <= 0) continue;
        char c = 0;
        if (read(fds[0], &c, 1) != 1) break;
        number.push_back(c);
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) throw std::runtime_error("Xvfb did not start");
    name_ = ":" + number.substr(0, number.find('\n'));
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr) throw std::runtime_error("cannot open " + name_);
}

XServer::~XServer() {
    // The connection is closed before the server is killed, because Xlib by default ends the whole
    // process when a connection breaks.
    if (display_ != nullptr) {
        if (background_) XFreePixmap(display_, background_);
        XCloseDisplay(display_);
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

void XServer::SetRootPicture(const vok::host::Picture& picture) {
    const int screen = DefaultScreen(display_);
    const Window root = RootWindow(display_, screen);
    background_ = XCreatePixmap(display_, root, picture.width, picture.height, 24);
    XImage* image = XCreateImage(display_, DefaultVisual(display_, screen), 24, ZPixmap, 0, nullptr,
                                 picture.width, picture.height, 32, 0);
    // XCreateImage works out bytes_per_line, so the buffer can be allocated only afterwards. It
    // comes from malloc because XDestroyImage frees it.
    image->data = static_cast<char*>(std::malloc(image->bytes_per_line * picture.height));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            XPutPixel(image, x, y, picture.pixels[y * picture.width + x]);
        }
    }
    const GC gc = XCreateGC(display_, background_, 0, nullptr);
    XPutImage(display_, background_, gc, image, 0, 0, 0, 0, picture.width, picture.height);
    XFreeGC(display_, gc);
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(display_, root, background_);
    // A new background shows only where the window is repainted, so the root is cleared; XSync
    // then waits until the server has handled it all.
    XClearWindow(display_, root);
    XSync(display_, False);
}

vok::host::Picture XServer::Screenshot(const std::string& window) const {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vok-x-" + std::to_string(getpid()) + ".png"))
            .string();
    vok::host::Picture picture;
    std::string error;
    if (Run({"import", "-window", window, path}) != 0 ||
        !vok::headless::ReadPng(path, &picture, &error)) {
        // A failed capture or an unreadable image gives an empty picture, so callers test the
        // width before using pixels.
        picture = {};
    }
    std::remove(path.c_str());
    return picture;
}

int XServer::Run(const std::vector<std::string>& args) const {
    const pid_t pid = Spawn(args, Environment({"DISPLAY=" + name_}), "/dev/null");
    int status = 0;
    waitpid(pid, &status, 0);
    return ExitCodeOf(status);
}

std::vector<Window> XServer::ShownWindows() const {
    // Looks at the root's direct children only, so windows nested in others are not listed.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> shown;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        return shown;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable) {
            shown.push_back(children[i]);
        }
    }
    if (children) XFree(children);
    return shown;
}

Scratch::Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vok-sdl-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    mkdir(File("run").c_str(), 0700);
    mkdir(File("home").c_str(), 0700);
}

Scratch::~Scratch() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void Scratch::Write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
    std::ofstream(File(name), std::ios::binary) << text;
}

std::string Scratch::Read(const std::string& name) const {
    // A missing file reads as an empty string.
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

Vok::Vok(const XServer& server, const Scratch& scratch, const std::vector<std::string>& args)
    : errors_(scratch.File("stderr.txt")) {
    std::vector<std::string> words = {VOK_BINARY, "--windir", scratch.File("windir")};
    words.insert(words.end(), args.begin(), args.end());
    // No sound card here; each run its own runtime folder (so no other copy is seen) and home.
    pid_ = Spawn(words,
                 Environment({"DISPLAY=" + server.name(), "SDL_AUDIODRIVER=dummy",
                              "XDG_RUNTIME_DIR=" + scratch.File("run"),
                              "HOME=" + scratch.File("home"), "VOK_WINDIR="}),
                 errors_);
}

Vok::~Vok() {
    if (Running()) {
        // SIGKILL can't be caught, so a hung program ends too; the wait then collects it so that
        // no zombie stays.
        kill(pid_, SIGKILL);
        WaitForExit(std::chrono::seconds(5));
    }
}

bool Vok::Running() {
    // A child's status can be collected only once, so it is kept in exitCode_; later calls answer
    // from it and don't ask about the process id again.
    if (exitCode_ >= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exitCode_ = ExitCodeOf(status);
        return false;
    }
    return true;
}

int Vok::WaitForExit(std::chrono::milliseconds timeout) {
    // On a timeout exitCode_ is still negative, which tells callers the program is running.
    Eventually([this] { return !Running(); }, timeout);
    return exitCode_;
}

void Vok::Signal(int signal) const {
    kill(pid_, signal);
}

std::string Vok::Errors() const {
    std::ifstream in(errors_);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto due = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Tested before the clock, so the condition is tried at least once, even with a timeout of
        // 0, and once more after the last sleep.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= due) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace xtest
