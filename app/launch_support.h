// What every launch shares, whichever host it runs on: the errors that end it before the
// program starts, the settings folder, the close signals, and the program's entry called with
// its module and previous instance as the platform's loader would.
#pragma once

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/launcher.h"
#include "app/options.h"

namespace vok::app {

constexpr int kBadLaunch = 2;

// What ends the launch; what() quotes its input made printable.
class LaunchError : public std::runtime_error {
  public:
    explicit LaunchError(const std::string& what);
};

// Writes "vok: TEXT" on stderr, a line for each line of the text, with every byte outside
// printable ASCII as \xNN: a file name or an input line can hold anything.
void Say(const std::string& text);

// For a host's config: told of each write of the settings file, it says on stderr, once for
// the run, that the file cannot be written (the program itself goes on without a word).
std::function<void(const std::string& path, bool ok)> TellUnwrittenSettings();

// An output file must be creatable in its folder before the program runs, not fail at the end.
void CheckWritable(const std::string& path);
// The settings folder of the launch. One named by --windir or $VOK_WINDIR must exist or be
// makeable in a folder that exists, and the launch must be able to write in it; else it
// throws LaunchError with the reason.
std::string SettingsFolderFor(const Options& o);

// Set when SIGHUP, SIGINT or SIGTERM asked the program to close.
const std::atomic<bool>& CloseRequested();
// SIGHUP, SIGINT and SIGTERM ask the program to close, as closing a host window would; a second
// one ends the process, should the program not close. SIGPIPE is ignored; other signals keep
// their default.
void CatchCloseSignals();

// The program's module, registered for the whole launch.
class ProgramModule {
  public:
    ProgramModule();
    ~ProgramModule();
    ProgramModule(const ProgramModule&) = delete;
    ProgramModule& operator=(const ProgramModule&) = delete;
    HINSTANCE instance() const { return instance_; }

  private:
    HINSTANCE instance_{};
};

// The program's command line is the saver's switch ("/s", "-s" or "s", in any letter case).
bool RunsTheSaver(const std::string& commandLine);

// Calls the entry with the command line; otherCopy: another copy of the program runs.
int CallEntry(ProgramEntry entry, HINSTANCE instance, bool otherCopy, const Options& o);

}  // namespace vok::app
