// Runs the real vok binary for end-to-end tests, to its end or in the background, each run with
// its settings folder and runtime folder inside the test's own folder.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace e2e {

// A fresh folder per test, removed at the end.
using TempDir = vok::test::ScratchFolder;

struct RunResult {
    int exitCode = -1;
    std::string errors;  // what the binary wrote on stderr
};

// Runs vok with the arguments, its settings folder and runtime folder inside dir. A run that
// has not ended in five minutes is killed and fails.
RunResult RunVok(const TempDir& dir, const std::vector<std::string>& args);

// Starts vok as RunVok does, its stderr in dir's file `errors`; it is killed when the returned
// process goes, if it still runs then.
std::unique_ptr<vok::test::ChildProcess> StartVok(const TempDir& dir,
                                                  const std::vector<std::string>& args,
                                                  const std::string& errors);

// Whether the process holds the previous-instance lock in dir's runtime folder. Read from the
// kernel's list of locks, so that looking cannot disturb the copies that take the lock.
bool HoldsInstanceLock(pid_t pid, const TempDir& dir);

vok::host::Picture ReadScreenshot(const std::string& path);

}  // namespace e2e
