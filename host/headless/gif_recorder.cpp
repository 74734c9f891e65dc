#include "host/headless/gif_recorder.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vok::headless {
namespace {

constexpr int kMaxDelay = 0xFFFF;  // the GIF delay field: 16 bits of hundredths

// Rounds down, so 1230 to 1239 ms are all hundredth 123 and changes among them share a frame.
std::uint32_t Hundredths(std::uint32_t ms) {
    return ms / 10;
}

std::string GifReason(int code) {
    const char* text = GifErrorString(code);
    return text != nullptr ? text : "error " + std::to_string(code);
}

bool IsEmpty(const host::Rect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// An empty side gives way to the other; otherwise the zero rectangle damage_ starts from would
// stretch the union to the top left corner.
host::Rect Unite(const host::Rect& a, const host::Rect& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

host::Rect Clip(const host::Rect& r, int width, int height) {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
            std::min(r.bottom, height)};
}

// The smallest rectangle inside area where the screen differs from the picture.
host::Rect Difference(const ScreenView& a, const host::Picture& b, const host::Rect& area) {
    host::Rect box{};
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* pb = &b.pixels[static_cast<std::size_t>(y) * b.width];
        int left = area.left;
        while (left < area.right && a.At(left, y) == pb[left]) ++left;
        if (left == area.right) continue;
        int right = area.right;
        while (a.At(right - 1, y) == pb[right - 1]) --right;
        box = Unite(box, host::Rect{left, y, right, y + 1});
    }
    return box;
}

}  // namespace

// Closes a recording that Close never ended, without writing the frame still in pending_.
GifRecorder::~GifRecorder() {
    if (gif_ != nullptr) {
        int ignored = 0;
        EGifCloseFile(gif_, &ignored);
    }
}

bool GifRecorder::Open(const std::string& path, int width, int height,
                       const host::Picture& paletteSource, int keepOneIn, std::string* error) {
    // Made like the other outputs (the user's umask), where giflib's own open would use 0600.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    int code = 0;
    gif_ = EGifOpenFileHandle(fd, &code);
    if (gif_ == nullptr) {
        close(fd);
        *error = path + ": " + GifReason(code);
        return false;
    }
    path_ = path;
    width_ = width;
    height_ = height;
    keepOneIn_ = std::max(keepOneIn, 1);
    palette_ = std::make_unique<GifPalette>(paletteSource);
    encoded_ = {width, height, std::vector<std::uint32_t>(std::size_t(width) * height, 0)};
    row_.assign(static_cast<std::size_t>(width), 0);

    std::vector<GifColorType> colours(GifPalette::kSize);
    for (int i = 0; i < GifPalette::kSize; ++i) {
        const std::uint32_t c = palette_->Colours()[i];
        colours[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                      static_cast<GifByteType>(c)};
    }
    ColorMapObject* map = GifMakeMapObject(GifPalette::kSize, colours.data());
    EGifSetGifVersion(gif_, true);
    Check(EGifPutScreenDesc(gif_, width, height, 8, 0, map));
    GifFreeMapObject(map);
    // Loop for ever, as viewers expect of a screen recording.
    static const GifByteType kLoopName[] = "NETSCAPE2.0";
    static const GifByteType kLoopForever[] = {1, 0, 0};
    Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
    Check(EGifPutExtensionBlock(gif_, 11, kLoopName));
    Check(EGifPutExtensionBlock(gif_, 3, kLoopForever));
    Check(EGifPutExtensionTrailer(gif_));
    return true;
}

// Keeps the first failure only, since later ones tend to follow from it. The code is read from
// gif_, which must still be open.
void GifRecorder::Check(int result) {
    if (result == GIF_ERROR && error_ == 0) error_ = gif_->Error;
}

void GifRecorder::BeforeChange(std::uint32_t time, const ScreenView& shown) {
    if (gif_ == nullptr || !open_ || Hundredths(time) == openAt_) return;
    Finish(shown);
    open_ = false;
}

void GifRecorder::Changed(std::uint32_t time, const host::Rect* rects, int count) {
    if (gif_ == nullptr) return;
    for (int i = 0; i < count; ++i) damage_ = Unite(damage_, Clip(rects[i], width_, height_));
    if (count > 0 && !open_) {
        open_ = true;
        openAt_ = Hundredths(time);
    }
}

// The open frame is complete: write the frame before it now that its delay is known, then take
// what changed.
void GifRecorder::Finish(const ScreenView& shown) {
    if (frames_++ % keepOneIn_ != 0) return;
    const host::Rect box =
        anyEncoded_ ? Difference(shown, encoded_, damage_) : host::Rect{0, 0, width_, height_};
    damage_ = {};
    if (IsEmpty(box)) return;
    anyEncoded_ = true;
    if (pending_) Write(*pending_, Played(openAt_) - Played(pending_->hundredths));
    for (int y = box.top; y < box.bottom; ++y) {
        std::uint32_t* row = &encoded_.pixels[static_cast<std::size_t>(y) * width_];
        for (int x = box.left; x < box.right; ++x) row[x] = shown.At(x, y);
    }
    pending_ = Frame{box, openAt_};
}

// A time of the run on the recording's timeline: with one frame kept in N it plays N times
// faster, so that the recording lasts as many frames as it shows.
std::uint32_t GifRecorder::Played(std::uint32_t hundredths) const {
    return hundredths / static_cast<std::uint32_t>(keepOneIn_);
}

void GifRecorder::Write(const Frame& frame, std::uint32_t delay) {
    WriteOne(frame.box, static_cast<int>(std::min<std::uint32_t>(delay, kMaxDelay)));
    // A still longer pause continues as one-pixel frames that change nothing.
    for (std::uint32_t left = delay > kMaxDelay ? delay - kMaxDelay : 0; left > 0;) {
        const std::uint32_t part = std::min<std::uint32_t>(left, kMaxDelay);
        WriteOne({frame.box.left, frame.box.top, frame.box.left + 1, frame.box.top + 1},
                 static_cast<int>(part));
        left -= part;
    }
}

void GifRecorder::WriteOne(const host::Rect& box, int delay) {
    GraphicsControlBlock control;
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension));
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    Check(EGifPutImageDesc(gif_, box.left, box.top, w, h, false, nullptr));
    for (int y = box.top; y < box.bottom; ++y) {
        const std::uint32_t* from = &encoded_.pixels[static_cast<std::size_t>(y) * width_];
        for (int x = box.left; x < box.right; ++x) row_[x - box.left] = palette_->Nearest(from[x]);
        Check(EGifPutLine(gif_, row_.data(), w));
    }
}

bool GifRecorder::Close(std::uint32_t endTime, const ScreenView& shown, std::string* error) {
    if (gif_ == nullptr) return true;
    if (!anyEncoded_ && !open_) {
        // Nothing was ever shown: one frame of the screen as it is, for the whole run.
        open_ = true;
        openAt_ = 0;
    }
    if (open_) Finish(shown);
    open_ = false;
    // The last frame stays at least a hundredth, so that a looping viewer shows it.
    if (pending_)
        Write(*pending_, std::max<std::uint32_t>(
                             Played(Hundredths(endTime)) - Played(pending_->hundredths), 1));
    pending_.reset();
    int code = 0;
    const bool closed = EGifCloseFile(gif_, &code) == GIF_OK;
    gif_ = nullptr;
    if (error_ == 0 && !closed) error_ = code;
    if (error_ != 0) {
        *error = path_ + ": cannot write the recording (" + GifReason(error_) + ")";
        return false;
    }
    return true;
}

}  // namespace vok::headless
