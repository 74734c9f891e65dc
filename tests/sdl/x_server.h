// A private X server (Xvfb) for one test, on a display number it picks itself, and the tools
// the tests drive it with: xdotool for input, ImageMagick's import for screenshots, and vok.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace xtest {

bool XvfbInstalled();

class XServer {
  public:
    XServer(int width, int height);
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
    pid_t pid_ = 0;
    ::Display* display_ = nullptr;
    Pixmap background_ = 0;
    int width_, height_;
};

// A folder for one test, removed at the end.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) const;
    std::string Read(const std::string& name) const;

  private:
    std::string path_;
};

// vok running on the test's X server; killed at the end if still running.
class Vok {
  public:
    Vok(const XServer& server, const Scratch& scratch, const std::vector<std::string>& args);
    ~Vok();
    bool Running();
    // Waits for the exit; -1 when it is still running after the timeout.
    int WaitForExit(std::chrono::milliseconds timeout);
    void Signal(int signal) const;
    std::string Errors() const;

  private:
    pid_t pid_ = 0;
    int exitCode_ = -1;
    std::string errors_;
};

// Polls until the condition holds or the time is up; gives the condition's last value.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = std::chrono::seconds(15));

}  // namespace xtest
