// A private X server (Xvfb) for one test, on a display number it picks itself, and the tools
// the tests drive it with: xdotool for input, ImageMagick's import for screenshots, and vok.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "tests/support/child_process.h"
#include "tests/support/eventually.h"
#include "tests/support/scratch_folder.h"

namespace xtest {

bool XvfbInstalled();

class XServer {
  public:
    // depth: the screen's bits a pixel (24, or 16 for a layout other than the display's);
    // serverArgs: more of Xvfb's options, e.g. "-extension", "MIT-SHM" to take shared memory away.
    XServer(int width, int height, int depth = 24, const std::vector<std::string>& serverArgs = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& name() const { return name_; }  // ":N"
    ::Display* x() const { return display_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The root window's background: the desktop vok is to take.
    void SetRootPicture(const vok::host::Picture& picture);
    // A screenshot with `import -window ID` (the root by default).
    vok::host::Picture Screenshot(const std::string& window = "root") const;
    // Runs a tool on this display; gives its exit code.
    int Run(const std::vector<std::string>& args) const;
    // Windows that are shown, straight under the root.
    std::vector<Window> ShownWindows() const;

  private:
    std::string name_;
    std::unique_ptr<vok::test::ChildProcess> xvfb_;
    ::Display* display_ = nullptr;
    Pixmap background_ = 0;
    int width_, height_;
};

// A folder for one test with the runtime folder ("run") and home ("home") vok is given, removed
// at the end.
class Scratch : public vok::test::ScratchFolder {
  public:
    Scratch();
};

// vok running on the test's X server; killed at the end if still running.
class Vok {
  public:
    // env: variables set beside the harness's own, NAME=VALUE.
    Vok(const XServer& server, const Scratch& scratch, const std::vector<std::string>& args,
        const std::vector<std::string>& env = {});
    bool Running() { return process_->Running(); }
    // Waits for the exit; -1 when it is still running after the timeout.
    int WaitForExit(std::chrono::milliseconds timeout) { return process_->WaitForExit(timeout); }
    void Signal(int signal) const { process_->Signal(signal); }
    std::string Errors() const { return vok::test::ReadFile(errors_); }

  private:
    std::string errors_;
    std::unique_ptr<vok::test::ChildProcess> process_;
};

using vok::test::Eventually;

}  // namespace xtest
