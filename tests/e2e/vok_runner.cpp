#include "tests/e2e/vok_runner.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/headless/png_file.h"

extern char** environ;

namespace e2e {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vok-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
}

std::string TempDir::Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

RunResult RunVok(const TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> words = {VOK_BINARY, "--headless", "--windir", dir.path()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    // Each run gets its own runtime folder, so runs of parallel tests do not see each other.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 &&
            std::strncmp(*e, "VOK_WINDIR=", 11) != 0) {
            env.emplace_back(*e);
        }
    }
    const std::string runtime = dir.File("run");
    mkdir(runtime.c_str(), 0700);
    env.push_back("XDG_RUNTIME_DIR=" + runtime);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string errPath = dir.File("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    RunResult result;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        result.errors = "could not start vok";
        return result;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.errors = dir.Read("stderr.txt");
    return result;
}

vok::host::Picture ReadScreenshot(const std::string& path) {
    vok::host::Picture picture;
    std::string error;
    if (!vok::headless::ReadPng(path, &picture, &error)) throw std::runtime_error(error);
    return picture;
}

std::vector<GifFrame> ReadGif(const std::string& path, int* width, int* height) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) throw std::runtime_error("cannot open " + path);
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        throw std::runtime_error("cannot read " + path);
    }
    *width = gif->SWidth;
    *height = gif->SHeight;
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 0);
    std::vector<GifFrame> frames;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock gcb{};
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == gcb.TransparentColor || map == nullptr || index >= map->ColorCount)
                    continue;
                const GifColorType c = map->Colors[index];
                const int cx = d.Left + x;
                const int cy = d.Top + y;
                if (cx < 0 || cy < 0 || cx >= gif->SWidth || cy >= gif->SHeight) continue;
                canvas[static_cast<std::size_t>(cy) * gif->SWidth + cx] =
                    (static_cast<std::uint32_t>(c.Red) << 16) | (c.Green << 8) | c.Blue;
            }
        }
        frames.push_back(GifFrame{gcb.DelayTime, canvas});
    }
    DGifCloseFile(gif, &error);
    return frames;
}

Wav ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    Wav wav;
    auto u32 = [&](std::size_t at) {
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
               (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return wav;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = u32(at + 4);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 16 <= bytes.size()) {
            wav.sampleRate = static_cast<int>(u32(at + 12));
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            const std::size_t end = std::min<std::size_t>(bytes.size(), at + 8 + size);
            for (std::size_t p = at + 8; p + 1 < end; p += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(bytes[p] | (bytes[p + 1] << 8)));
            }
        }
        at += 8 + size + (size & 1);
    }
    return wav;
}

std::vector<int> SoundOnsets(const Wav& wav, int minSilenceMs) {
    std::vector<int> onsets;
    if (wav.sampleRate == 0) return onsets;
    const int minSilence = wav.sampleRate * minSilenceMs / 1000;
    int silent = minSilence;
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        if (std::abs(wav.samples[i]) > 300) {
            if (silent >= minSilence) onsets.push_back(static_cast<int>(i * 1000 / wav.sampleRate));
            silent = 0;
        } else {
            ++silent;
        }
    }
    return onsets;
}

}  // namespace e2e
