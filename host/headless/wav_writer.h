// A WAV file written as the run goes: 16-bit mono PCM, sizes filled in when it is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vok::headless {

class WavWriter {
  public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    bool Open(const std::string& path, int sampleRate, std::string* error);
    bool IsOpen() const { return file_ != nullptr; }
    void Append(const std::int16_t* samples, int count);
    // Writes the sizes into the header and closes the file.
    bool Close(std::string* error);

  private:
    void Fail();

    std::FILE* file_ = nullptr;
    std::string path_;
    int sampleRate_ = 0;
    std::uint32_t dataBytes_ = 0;
    int errno_ = 0;  // of the first failed write
};

}  // namespace vok::headless
