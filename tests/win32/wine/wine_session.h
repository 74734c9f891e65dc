// Windows programs for one end-to-end test: Wine on the test's own X server, in a Wine prefix
// that a run's tests share ($VOK_WINEPREFIX, made once by scripts/windows.sh, since a new one
// takes half a minute), or else one made for the test. Every Wine process of the prefix is
// ended when the session goes, so no test leaves one behind or hands the next its display.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace vok::wine_test {

bool WineInstalled();

class WineSession {
  public:
    // display: the X server's name (":N").
    explicit WineSession(const std::string& display);
    ~WineSession();
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    const std::string& prefix() const { return prefix_; }
    // The Wine user's %APPDATA%.
    std::string AppData() const;
    // A Unix path as the Windows programs name it (the Z: drive).
    static std::string WindowsPath(const std::string& path);

    // Starts a Windows program; its stdout is read through the process's pipe, stderr goes to
    // a file that Errors() reads.
    std::unique_ptr<test::ChildProcess> Start(const std::string& program,
                                              const std::vector<std::string>& args,
                                              const std::vector<std::string>& env = {});
    std::string Errors() const;

  private:
    void RunWine(const std::vector<std::string>& args) const;
    void EndPrefixPrograms() const;

    std::string display_;
    std::unique_ptr<test::ScratchFolder> own_;  // the prefix, when none is shared
    test::ScratchFolder scratch_{"vok-wine"};
    std::string prefix_;
    std::vector<std::string> env_;
    int started_ = 0;
};

}  // namespace vok::wine_test
