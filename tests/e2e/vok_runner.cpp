/*
 * Turns a test's argument list into a child process that runs headless with its folders inside the
 * test's own one. The waited run and the background run share one description of arguments,
 * environment and output files, so they differ only in who waits and where stderr goes. The
 * remaining functions look at what a run leaves behind: a lock on a file in its runtime folder, or
 * a PNG.
 */
#include "tests/e2e/vok_runner.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/common/png_file.h"

namespace e2e {
namespace {

vok::test::ChildSpec VokSpec(const TempDir& dir, const std::vector<std::string>& args,
                             const std::string& errors) {
    vok::test::ChildSpec spec;
    spec.args = {VOK_BINARY, "--headless", "--windir", dir.path()};
    spec.args.insert(spec.args.end(), args.begin(), args.end());
    // Each run gets its own runtime folder, so runs of parallel tests do not see each other.
    const std::string runtime = dir.File("run");
    // A second run in the same dir finds the folder already there; mkdir then fails and the
    // existing folder is used.
    mkdir(runtime.c_str(), 0700);
    spec.env = vok::test::EnvironmentWith({"XDG_RUNTIME_DIR=" + runtime, "VOK_WINDIR"});
    spec.output = "/dev/null";
    spec.errors = dir.File(errors);
    return spec;
}

}  // namespace

RunResult RunVok(const TempDir& dir, const std::vector<std::string>& args) {
    RunResult result;
    {
        vok::test::ChildProcess vok(VokSpec(dir, args, "stderr.txt"));
        result.exitCode = vok.WaitForExit(std::chrono::minutes(5));
    }
    result.errors = dir.Read("stderr.txt");
    if (result.exitCode == 127) result.errors += "\n(could not start vok)";
    if (result.exitCode == -1) result.errors += "\n(vok did not end in five minutes)";
    return result;
}

std::unique_ptr<vok::test::ChildProcess> StartVok(const TempDir& dir,
                                                  const std::vector<std::string>& args,
                                                  const std::string& errors) {
    return std::make_unique<vok::test::ChildProcess>(VokSpec(dir, args, errors));
}

bool HoldsInstanceLock(pid_t pid, const TempDir& dir) {
    struct stat lock;
    if (stat(dir.File("run/vok.lock").c_str(), &lock) != 0) return false;
    // Lines as "1: FLOCK  ADVISORY  READ 8229 fe:00:10969112 0 EOF"; a waiter's has "->".
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream words(line);
        std::string number, kind, mode, access, device;
        long owner = 0;
        // A waiter's extra word shifts the fields by one, so owner meets READ or WRITE, fails to
        // parse and the line is skipped.
        if (!(words >> number >> kind >> mode >> access >> owner >> device)) continue;
        if (kind != "FLOCK" || owner != pid) continue;
        // Takes 10969112 out of fe:00:10969112. Only the inode is compared, not the device numbers
        // before it.
        const std::string inode = device.substr(device.rfind(':') + 1);
        if (inode == std::to_string(lock.st_ino)) return true;
    }
    return false;
}

vok::host::Picture ReadScreenshot(const std::string& path) {
    vok::host::Picture picture;
    std::string error;
    if (!vok::common::ReadPng(path, &picture, &error)) throw std::runtime_error(error);
    return picture;
}

}  // namespace e2e
