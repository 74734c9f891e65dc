// Programs that a test starts: spawned with their output going where the test reads it, waited
// for with a deadline, and killed and reaped at the latest when the test's object goes, so that
// no test waits on a fixed delay or leaves a process behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vok::test {

// This process's environment with some variables changed: "NAME=value" sets NAME (an empty
// value included), a bare "NAME" removes it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes);

struct ChildSpec {
    std::vector<std::string> args;  // args[0]: the program; looked up in PATH without a '/'
    std::vector<std::string> env;   // the whole environment; empty: this process's
    std::string input = "/dev/null";
    std::string output;                // a file for stdout; empty: a pipe that WaitForOutput reads
    std::string errors = "/dev/null";  // a file for stderr
};

class ChildProcess {
  public:
    // Starts the program; Started() tells whether it could be.
    explicit ChildProcess(const ChildSpec& spec);
    // Runs body in a forked copy of this process, which ends with body's result: for what has
    // to happen in another process (under other limits, as another user, beside a writer of
    // this one). Its failed expectations do not count in this process; it tells by its result.
    explicit ChildProcess(const std::function<int()>& body);
    // Kills (SIGKILL) a child still running and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool Running();
    // Reads stdout until what it has read holds `text` on a finished line, or the child has
    // closed its output, or the time is up; true when the text came.
    bool WaitForOutput(const std::string& text,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // All of stdout read so far (through the pipe).
    const std::string& Output() const { return output_; }
    // The exit code (128 + the signal for a child ended by one; 127 for one that could not
    // start), or -1 when it still runs once the time is up. Reads the output pipe meanwhile, so a
    // child that writes much cannot block.
    int WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(120));
    void Signal(int signal) const;

  private:
    // Takes what the pipe holds now; false once the child has closed it.
    bool ReadAvailable();
    // Reaps the child if it has ended.
    bool Reaped();
    // Waits until the pipe has data or the child ends or the deadline passes.
    void WaitForActivity(std::chrono::steady_clock::time_point due);

    pid_t pid_ = -1;
    int pidfd_ = -1;  // readable once the child ends; -1 where the kernel has no pidfd
    int out_ = -1;    // the read end of the stdout pipe
    int exitCode_ = -1;
    std::string output_;
};

// Runs a program to its end; its exit code, or -1 when it did not end in time (it is killed).
int RunToEnd(const ChildSpec& spec, std::chrono::milliseconds timeout = std::chrono::seconds(120));

}  // namespace vok::test
