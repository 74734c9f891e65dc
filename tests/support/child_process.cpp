/*
 * Starts a child by spawn or fork, then follows it through two descriptors: the non-blocking read
 * end of its stdout pipe and a pidfd that signals its end. The waiting methods share one loop:
 * take what the pipe holds, test for the result, test the deadline, then sleep in poll until
 * something changes. The exit code is stored when the child is reaped, and from then on its pid is
 * no longer used for waiting or signalling.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace vok::test {
namespace {

// Without a '=' find gives npos and substr returns the whole entry, so a bare "LANG" matches
// "LANG=C".
std::string NameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

}  // namespace

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const bool changed = std::any_of(changes.begin(), changes.end(),
                                         [&](const auto& c) { return NameOf(c) == NameOf(entry); });
        if (!changed) env.push_back(entry);
    }
    // Inherited entries named in the changes are gone by now, so "LANG=C" replaces the old value
    // and a bare "LANG" is left out altogether.
    for (const std::string& c : changes) {
        if (c.find('=') != std::string::npos) env.push_back(c);
    }
    return env;
}

ChildProcess::ChildProcess(const ChildSpec& spec) {
    // An early return leaves pid_ at -1, which Started() reports as false and WaitForExit turns
    // into 127.
    if (spec.args.empty()) return;
    std::vector<std::string> words = spec.args;
    std::vector<std::string> vars = spec.env.empty() ? EnvironmentWith({}) : spec.env;
    std::vector<char*> argv, envp;
    // These pointers lead into the strings of words and vars, so neither vector may change before
    // the spawn call.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);

    // Close-on-exec, so that no other child inherits this one's pipe and keeps it open.
    int fds[2] = {-1, -1};
    if (spec.output.empty() && pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, spec.input.c_str(), O_RDONLY, 0);
    if (spec.output.empty()) {
        // The duplicate on descriptor 1 does not inherit close-on-exec, so it stays open in the
        // program while both original pipe ends close.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, spec.output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, spec.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, reading would never come to the end of the output.
    if (fds[1] >= 0) close(fds[1]);
    if (failed != 0) {
        if (fds[0] >= 0) close(fds[0]);
        return;
    }
    pid_ = pid;
    out_ = fds[0];
    // Lets ReadAvailable stop at an empty pipe instead of blocking; the child's write end keeps
    // its blocking mode.
    if (out_ >= 0) fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
    // By the system call: glibc 2.36 declares pidfd_open without C linkage for C++.
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

ChildProcess::ChildProcess(const std::function<int()>& body) {
    const pid_t pid = fork();
    // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent,
    // which would otherwise happen twice. There is no pipe in this form, so out_ stays -1.
    if (pid == 0) _exit(body());
    if (pid < 0) return;
    pid_ = pid;
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

ChildProcess::~ChildProcess() {
    // Running() reaps a child that has already ended, so the kill and the blocking wait concern
    // only one that is still there.
    if (Running()) {
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (pidfd_ >= 0) close(pidfd_);
    if (out_ >= 0) close(out_);
}

bool ChildProcess::Reaped() {
    if (pid_ <= 0) {
        exitCode_ = 127;
        return true;
    }
    // A child can be waited for only once, so later calls answer from the stored code.
    if (exitCode_ >= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    // A child ended by SIGKILL (9) gives 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

bool ChildProcess::Running() {
    return !Reaped();
}

bool ChildProcess::ReadAvailable() {
    if (out_ < 0) return false;
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n > 0) {
            output_.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true;
        close(out_);  // the child closed its end
        out_ = -1;
        return false;
    }
}

void ChildProcess::WaitForActivity(std::chrono::steady_clock::time_point due) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        due - std::chrono::steady_clock::now());
    // The cast drops fractions of a millisecond: with 0.4 ms left the count is 0, and the added 1
    // keeps poll from spinning. A deadline already past is raised to 0 first, since a negative
    // timeout would wait for ever.
    int timeout = static_cast<int>(std::max<long long>(0, left.count()) + 1);
    pollfd fds[2];
    nfds_t count = 0;
    if (out_ >= 0) fds[count++] = pollfd{out_, POLLIN, 0};
    if (pidfd_ >= 0) {
        fds[count++] = pollfd{pidfd_, POLLIN, 0};
    } else {
        timeout = std::min(timeout, 10);  // no pidfd: look again for the end shortly
    }
    // The result is not needed, because the callers check pipe, child and clock again after every
    // wake-up, an interrupted one included.
    poll(fds, count, timeout);
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
    const auto due = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const bool open = ReadAvailable();
        // The text, and the end of the line that its last character is on.
        const std::size_t at = output_.find(text);
        // For "ab" found at 5 this is 6, and a newline from there on finishes the line; a text
        // that itself ends in a newline needs no other. Empty text waits for the first finished
        // line. When nothing was found the value is meaningless, so at is tested first.
        const std::size_t last = at + std::max<std::size_t>(text.size(), 1) - 1;
        if (at != std::string::npos && output_.find('\n', last) != std::string::npos) return true;
        // Tested after the search, so text that came together with the end of the output still
        // counts.
        if (!open || std::chrono::steady_clock::now() >= due) return false;
        WaitForActivity(due);
    }
}

int ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    const auto due = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Emptying the pipe on each round keeps a child that writes much from blocking on a full
        // pipe and never ending.
        ReadAvailable();
        if (Reaped()) {
            ReadAvailable();  // what it wrote just before it ended
            return exitCode_;
        }
        // The child is left running, so a caller may wait again; otherwise the destructor kills
        // it.
        if (std::chrono::steady_clock::now() >= due) return -1;
        WaitForActivity(due);
    }
}

void ChildProcess::Signal(int signal) const {
    // Once reaped, the pid may belong to another process; until then it stays reserved for this
    // child, even if that has ended.
    if (pid_ > 0 && exitCode_ < 0) kill(pid_, signal);
}

int RunToEnd(const ChildSpec& spec, std::chrono::milliseconds timeout) {
    ChildProcess child(spec);
    return child.WaitForExit(timeout);
}

}  // namespace vok::test
