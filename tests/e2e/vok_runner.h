// Runs the real vok binary for end-to-end tests and reads back what it wrote: the exit code,
// the screenshot, the recorded frames and the sound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

namespace e2e {

// A fresh folder per test, removed at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) const;
    std::string Read(const std::string& name) const;

  private:
    std::string path_;
};

struct RunResult {
    int exitCode = -1;
    std::string errors;  // what the binary wrote on stderr
};

// Runs vok with the arguments, its settings folder and runtime folder inside dir.
RunResult RunVok(const TempDir& dir, const std::vector<std::string>& args);

vok::host::Picture ReadScreenshot(const std::string& path);

struct GifFrame {
    int delayCs = 0;                    // delay in 1/100 s
    std::vector<std::uint32_t> pixels;  // the whole screen after this frame, 0x00RRGGBB
};
std::vector<GifFrame> ReadGif(const std::string& path, int* width, int* height);

struct Wav {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};
Wav ReadWav(const std::string& path);
// Times (ms) at which sound starts after at least minSilenceMs of silence.
std::vector<int> SoundOnsets(const Wav& wav, int minSilenceMs);

}  // namespace e2e
