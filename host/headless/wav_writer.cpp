/*
 * Streams 16-bit samples to a file behind a 44-byte header whose sizes are known only at the end.
 * Open writes the header with no data counted, Append adds samples and counts their bytes, and
 * Close goes back and writes the header again with the count. A failed write does not stop the
 * run: the first error is kept in errno_ and Close reports it.
 */
#include "host/headless/wav_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

namespace vok::headless {
namespace {

constexpr std::uint32_t kHeaderBytes = 44;
// The RIFF sizes are 32-bit; samples past this are dropped rather than wrap the sizes.
constexpr std::uint32_t kMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - kHeaderBytes;

// Low byte first whatever the machine's own order, as WAV needs; bits above the lowest 16 are
// dropped.
void Put16(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t v) {
    Put16(at, v);
    Put16(at + 2, v >> 16);
}

std::array<std::uint8_t, kHeaderBytes> Header(int sampleRate, std::uint32_t dataBytes) {
    std::array<std::uint8_t, kHeaderBytes> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 2000 bytes of samples give 2036.
    Put32(&h[4], dataBytes + kHeaderBytes - 8);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    Put32(&h[16], 16);  // format chunk size
    Put16(&h[20], 1);   // PCM
    Put16(&h[22], 1);   // mono
    Put32(&h[24], static_cast<std::uint32_t>(sampleRate));
    Put32(&h[28], static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
    Put16(&h[32], 2);                                           // bytes per frame
    Put16(&h[34], 16);                                          // bits per sample
    std::memcpy(&h[36], "data", 4);
    Put32(&h[40], dataBytes);
    return h;
}

}  // namespace

// Closes the handle without touching the header, so the final sizes are there only if Close ran
// first.
WavWriter::~WavWriter() {
    if (file_ != nullptr) std::fclose(file_);
}

bool WavWriter::Open(const std::string& path, int sampleRate, std::string* error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    const auto header = Header(sampleRate, 0);
    // A failed header write is left for Close to report; Open returns false only when the file
    // cannot be opened.
    if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) Fail();
    sampleRate_ = sampleRate;
    return true;
}

void WavWriter::Fail() {
    // A short write need not set errno, and a 0 here would read as success in Close, so EIO is
    // used instead.
    if (errno_ == 0) errno_ = errno != 0 ? errno : EIO;
}

void WavWriter::Append(const std::int16_t* samples, int count) {
    if (file_ == nullptr || count <= 0) return;
    // Counted in whole samples, so dataBytes_ stays even and within the limit. Once there is no
    // room, n is 0 and nothing is written.
    const std::uint32_t room = (kMaxDataBytes - dataBytes_) / 2;
    const std::uint32_t n = std::min<std::uint32_t>(static_cast<std::uint32_t>(count), room);
    std::vector<std::uint8_t> bytes(n * 2);
    for (std::uint32_t i = 0; i < n; ++i)
        Put16(&bytes[i * 2], static_cast<std::uint16_t>(samples[i]));
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail();
    dataBytes_ += n * 2;
}

bool WavWriter::Close(std::string* error) {
    if (file_ == nullptr) return true;
    const auto header = Header(sampleRate_, dataBytes_);
    if (std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
        Fail();
    }
    if (std::fflush(file_) != 0) Fail();
    if (std::fclose(file_) != 0) Fail();
    // Cleared even when fclose failed, since the handle may not be used again and the destructor
    // would close it a second time.
    file_ = nullptr;
    if (errno_ != 0) {
        *error = path_ + ": cannot write the sound (" + std::strerror(errno_) + ")";
        return false;
    }
    return true;
}

}  // namespace vok::headless
