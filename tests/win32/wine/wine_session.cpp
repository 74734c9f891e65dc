#include "tests/win32/wine/wine_session.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace vok::wine_test {
namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

constexpr auto kWineStart = std::chrono::seconds(120);

}  // namespace

bool WineInstalled() {
    return OnPath("wine") && OnPath("wineserver");
}

WineSession::WineSession(const std::string& display) : display_(display) {
    const char* shared = std::getenv("VOK_WINEPREFIX");
    if (shared != nullptr && *shared != '\0') {
        prefix_ = shared;
    } else {
        own_ = std::make_unique<test::ScratchFolder>("vok-wineprefix");
        prefix_ = own_->File("prefix");
    }
    // No Mono or Gecko to install, no crash dialog to wait on, Wine's own chatter off.
    env_ = test::EnvironmentWith({"WINEPREFIX=" + prefix_, "DISPLAY=" + display_, "WINEDEBUG=-all",
                                  "WINEDLLOVERRIDES=mscoree,mshtml=", "VOK_WINDIR="});
    EndPrefixPrograms();  // what an earlier test that was killed left running
    if (own_) {
        RunWine({"wineboot", "-i"});
        RunWine({"wine", "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d",
                 "N", "/f"});
        RunWine({"wine", "reg", "add", "HKCU\\Software\\Wine\\WineDbg", "/v", "ShowCrashDialog",
                 "/t", "REG_DWORD", "/d", "0", "/f"});
    }
}

WineSession::~WineSession() {
    EndPrefixPrograms();
}

// Ends the prefix's programs and its server: they would outlive the test's X server, and a
// later session would find them still drawing on a display that has gone.
void WineSession::EndPrefixPrograms() const {
    for (const char* how : {"-k", "-w"}) {
        test::ChildSpec spec;
        spec.args = {"wineserver", how};
        spec.env = env_;
        test::RunToEnd(spec, std::chrono::seconds(30));
    }
}

void WineSession::RunWine(const std::vector<std::string>& args) const {
    test::ChildSpec spec;
    spec.args = args;
    spec.env = env_;
    spec.output = "/dev/null";
    if (test::RunToEnd(spec, kWineStart) != 0) {
        throw std::runtime_error("cannot set up the Wine prefix " + prefix_ + ": " + args[0]);
    }
}

std::string WineSession::AppData() const {
    const char* user = std::getenv("USER");
    std::string name = user != nullptr && *user != '\0' ? user : "root";
    return prefix_ + "/drive_c/users/" + name + "/AppData/Roaming";
}

std::string WineSession::WindowsPath(const std::string& path) {
    return "Z:" + path;
}

std::unique_ptr<test::ChildProcess> WineSession::Start(const std::string& program,
                                                       const std::vector<std::string>& args,
                                                       const std::vector<std::string>& env) {
    test::ChildSpec spec;
    spec.args = {"wine", program};
    spec.args.insert(spec.args.end(), args.begin(), args.end());
    // The test's variables replace the session's of the same names.
    for (const std::string& entry : env_) {
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& e : env) replaced = replaced || e.rfind(name + "=", 0) == 0;
        if (!replaced) spec.env.push_back(entry);
    }
    spec.env.insert(spec.env.end(), env.begin(), env.end());
    spec.errors = scratch_.File("stderr-" + std::to_string(++started_) + ".txt");
    auto child = std::make_unique<test::ChildProcess>(spec);
    if (!child->Started()) throw std::runtime_error("cannot start wine " + program);
    return child;
}

std::string WineSession::Errors() const {
    std::string all;
    for (int i = 1; i <= started_; ++i) {
        std::string text = test::ReadFile(scratch_.File("stderr-" + std::to_string(i) + ".txt"));
        // ALSA's complaints that this machine has no sound card say nothing of the test.
        std::stringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("ALSA lib", 0) != 0) all += line + "\n";
        }
    }
    return all;
}

}  // namespace vok::wine_test
