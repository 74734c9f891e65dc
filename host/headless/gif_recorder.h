// The recording: every shown frame as an animated GIF on the run's virtual timeline. Each
// frame holds only the bounding box of what changed since the frame before (drawn over it,
// never disposed), with the time it stayed on the screen as its delay. Frames shown within the
// same hundredth of a second become one; with keepOneIn N only every Nth frame is kept, the
// time of the dropped ones goes to the kept one before them, and every delay is N times
// shorter: the recording plays N times faster than the run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/gif_palette.h"
#include "platform/host.h"

struct GifFileType;

namespace vok::headless {

// The screen as the host was last given it: rows of the recording's width, stride pixels
// apart. No pixels: nothing was shown yet, the screen is black.
struct ScreenView {
    const std::uint32_t* pixels = nullptr;
    int stride = 0;

    std::uint32_t At(int x, int y) const {
        return pixels == nullptr ? 0 : pixels[static_cast<std::size_t>(y) * stride + x];
    }
};

class GifRecorder {
  public:
    GifRecorder() = default;
    GifRecorder(const GifRecorder&) = delete;
    GifRecorder& operator=(const GifRecorder&) = delete;
    ~GifRecorder();

    // The palette comes from paletteSource (the desktop picture).
    bool Open(const std::string& path, int width, int height, const host::Picture& paletteSource,
              int keepOneIn, std::string* error);
    bool IsOpen() const { return gif_ != nullptr; }

    // The clock moves on to time (ms); shown is what the screen shows until then. A frame of
    // an earlier hundredth is complete: it is encoded now, before anything draws over it.
    void BeforeChange(std::uint32_t time, const ScreenView& shown);
    // The screen changed in these rectangles at time.
    void Changed(std::uint32_t time, const host::Rect* rects, int count);
    // Ends the recording at endTime with the last frame as shown.
    bool Close(std::uint32_t endTime, const ScreenView& shown, std::string* error);

  private:
    // A frame waiting for its delay: its pixels are those encoded_ holds in its box until the
    // next frame is encoded, so it is written from there.
    struct Frame {
        host::Rect box;
        std::uint32_t hundredths = 0;  // when it was first shown
    };

    void Finish(const ScreenView& shown);
    std::uint32_t Played(std::uint32_t hundredths) const;
    void Write(const Frame& frame, std::uint32_t delay);
    void WriteOne(const host::Rect& box, int delay);
    void Check(int result);

    GifFileType* gif_ = nullptr;
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    int keepOneIn_ = 1;
    std::unique_ptr<GifPalette> palette_;
    host::Picture encoded_;          // the screen as the frames so far show it: the one copy
    std::vector<std::uint8_t> row_;  // a row of palette indices on its way to the file
    bool anyEncoded_ = false;
    host::Rect damage_{};  // changed since the last encoded frame
    bool open_ = false;    // a frame is being shown, within hundredth openAt_
    std::uint32_t openAt_ = 0;
    long long frames_ = 0;          // frames finished, kept or not
    std::optional<Frame> pending_;  // encoded, waiting for its delay
    int error_ = 0;
};

}  // namespace vok::headless
