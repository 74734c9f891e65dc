/*
 * Starts an Xvfb server as a child process and runs tools and vok against its display. The
 * constructor reads the display number from the server's output and makes a ":N" name of it; child
 * processes get that name through DISPLAY, while the root picture and the window list go over the
 * test's own Xlib connection. Screenshots are taken by an outside program and come back through a
 * temporary PNG. The connection is closed before the server is asked to end.
 */
#include "tests/host/sdl/x_server.h"

#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "host/common/png_file.h"

namespace xtest {
namespace {

// Tries PATH's folders in order and gives the first path that may be executed, or an empty string
// when there is none.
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

// A display pixel in the server's layout: each channel's top bits where its mask says.
unsigned long ServerPixel(const XImage* image, std::uint32_t rgb) {
    // Keeps the value's top bits and moves them to the mask's lowest set bit. With a 5-bit red
    // mask of 0xF800, 0xE0 becomes 0x1C, then 0xE000. The mask must have from 1 to 8 bits, or the
    // shifts are not defined.
    const auto channel = [](unsigned long mask, std::uint32_t value) {
        const int shift = __builtin_ctzl(mask);
        const int bits = __builtin_popcountl(mask);
        return ((static_cast<unsigned long>(value) >> (8 - bits)) << shift) & mask;
    };
    return channel(image->red_mask, (rgb >> 16) & 0xFF) |
           channel(image->green_mask, (rgb >> 8) & 0xFF) | channel(image->blue_mask, rgb & 0xFF);
}

}  // namespace

bool XvfbInstalled() {
    return !Which("Xvfb").empty();
}

XServer::XServer(int width, int height, int depth, const std::vector<std::string>& serverArgs)
    : width_(width), height_(height) {
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    // The server writes the display number it picked on stdout (-displayfd 1). -noreset: the
    // server outlives its clients, root picture and pointer included.
    vok::test::ChildSpec spec;
    spec.args = {"Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", screen};
    spec.args.insert(spec.args.end(), serverArgs.begin(), serverArgs.end());
    xvfb_ = std::make_unique<vok::test::ChildProcess>(spec);
    if (!xvfb_->WaitForOutput("", std::chrono::seconds(20))) {
        throw std::runtime_error("Xvfb did not start");
    }
    const std::string& number = xvfb_->Output();
    // Cut at the line end: "99\n" gives ":99".
    name_ = ":" + number.substr(0, number.find('\n'));
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr) throw std::runtime_error("cannot open " + name_);
}

XServer::~XServer() {
    if (display_ != nullptr) {
        // The pixmap is freed while the connection it belongs to is still open; `background_`
        // stays 0 if no root picture was set.
        if (background_) XFreePixmap(display_, background_);
        XCloseDisplay(display_);
    }
    // Asked to end, the server removes its lock file and socket; killed, it would leave them.
    xvfb_->Signal(SIGTERM);
    // Gives the server time to clean up before `xvfb_` is destroyed.
    xvfb_->WaitForExit(std::chrono::seconds(10));
}

// Draws the picture into an image on the client's side, copies that to a pixmap and makes it the
// root's background. A picture smaller than the screen is repeated as tiles.
void XServer::SetRootPicture(const vok::host::Picture& picture) {
    const int screen = DefaultScreen(display_);
    const Window root = RootWindow(display_, screen);
    const int depth = DefaultDepth(display_, screen);
    background_ = XCreatePixmap(display_, root, picture.width, picture.height, depth);
    // Created without data, since the row length is known only afterwards: passing 0 lets Xlib
    // work it out, with rows padded to 32 bits. Five pixels of 16 bits take 12 bytes, not 10.
    XImage* image = XCreateImage(display_, DefaultVisual(display_, screen), depth, ZPixmap, 0,
                                 nullptr, picture.width, picture.height, 32, 0);
    // From malloc, because XDestroyImage below frees the data along with the image.
    image->data = static_cast<char*>(std::malloc(image->bytes_per_line * picture.height));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            XPutPixel(image, x, y, ServerPixel(image, picture.pixels[y * picture.width + x]));
        }
    }
    const GC gc = XCreateGC(display_, background_, 0, nullptr);
    XPutImage(display_, background_, gc, image, 0, 0, 0, 0, picture.width, picture.height);
    XFreeGC(display_, gc);
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(display_, root, background_);
    // Setting a background does not repaint the window; clearing it does.
    XClearWindow(display_, root);
    // Waits until the server has handled the requests, so a screenshot taken by another process
    // finds the picture there.
    XSync(display_, False);
}

// Gives an empty Picture when the tool or the reading fails. The file is named by process id: test
// processes running side by side don't collide, but calls within one process share the name.
vok::host::Picture XServer::Screenshot(const std::string& window) const {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vok-x-" + std::to_string(getpid()) + ".png"))
            .string();
    vok::host::Picture picture;
    std::string error;
    if (Run({"import", "-window", window, path}) != 0 ||
        !vok::common::ReadPng(path, &picture, &error)) {
        picture = {};
    }
    std::remove(path.c_str());
    return picture;
}

int XServer::Run(const std::vector<std::string>& args) const {
    vok::test::ChildSpec spec;
    spec.args = args;
    spec.env = vok::test::EnvironmentWith({"DISPLAY=" + name_});
    spec.output = "/dev/null";
    return vok::test::RunToEnd(spec, std::chrono::seconds(60));
}

// Keeps XQueryTree's stacking order, the bottom window first; unmapped windows are left out.
std::vector<Window> XServer::ShownWindows() const {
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
    // The list belongs to the caller, and is null when the root has no children.
    if (children) XFree(children);
    return shown;
}

// The folders whose paths Vok passes on as XDG_RUNTIME_DIR and HOME; a runtime folder is meant to
// be open to its owner alone, hence 0700.
Scratch::Scratch() : ScratchFolder("vok-sdl") {
    mkdir(File("run").c_str(), 0700);
    mkdir(File("home").c_str(), 0700);
}

Vok::Vok(const XServer& server, const Scratch& scratch, const std::vector<std::string>& args,
         const std::vector<std::string>& env)
    : errors_(scratch.File("stderr.txt")) {
    vok::test::ChildSpec spec;
    spec.args = {VOK_BINARY, "--windir", scratch.File("windir")};
    spec.args.insert(spec.args.end(), args.begin(), args.end());
    // No sound card here; each run its own runtime folder (so no other copy is seen) and home.
    std::vector<std::string> changes = {"DISPLAY=" + server.name(), "SDL_AUDIODRIVER=dummy",
                                        "XDG_RUNTIME_DIR=" + scratch.File("run"),
                                        "HOME=" + scratch.File("home"), "VOK_WINDIR="};
    changes.insert(changes.end(), env.begin(), env.end());
    spec.env = vok::test::EnvironmentWith(changes);
    spec.output = "/dev/null";
    // Errors() reads this file later, so the scratch folder must still exist then.
    spec.errors = errors_;
    process_ = std::make_unique<vok::test::ChildProcess>(spec);
    if (!process_->Started()) throw std::runtime_error("cannot start vok");
}

}  // namespace xtest
