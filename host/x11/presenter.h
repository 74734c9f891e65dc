// Pixels to X windows on a connection of the presenter's own, which nothing waits on: the
// changed rectangles go out as XShmPutImage requests (XPutImage where shared memory is missing or
// cannot be attached, as on a remote display) and one flush a frame, never a round trip.
//
// Where the windows' pixels are the display format (24-bit TrueColor, 0x00RRGGBB in this
// machine's byte order) and the pixel size is 1, the shared image is the platform's screen
// itself (Lend): the server reads what the platform drew, nothing is copied. Before the platform
// draws there again, WaitIdle makes sure the server has read it all: the completion event of the
// frame's last put has long arrived by then, and a sync is made only when it has not. Other
// layouts and pixel sizes are converted, or enlarged into blocks, in a band image reused from
// frame to frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/x11/pixel_layout.h"
#include "host/x11/x11_link.h"
#include "platform/host.h"

namespace vok::x11 {

class Presenter {
  public:
    struct Setup {
        int width = 0;  // the platform's screen
        int height = 0;
        int scale = 1;       // each platform pixel shows as scale x scale
        Xid window = 0;      // a window whose visual the pixels are for; 0: the screen's own
        bool shared = true;  // shared memory may be used
    };
    // How the pixels go out.
    enum class Path {
        SharedScreen,  // the platform draws into the shared image
        Direct,        // XPutImage straight from the platform's screen
        SharedBand,    // converted into a shared band, XShmPutImage
        Band,          // converted into a band, XPutImage
    };

    // Null with the reason when the display cannot be opened or its visual is not one we draw.
    static std::unique_ptr<Presenter> Open(const Setup& setup, std::string* why);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    Path path() const { return path_; }
    static const char* Name(Path path);
    // The platform's screen as the shared image, when the path is SharedScreen.
    bool Lend(host::ScreenStorage* out);

    // Sends rects (platform screen coordinates) of pixels (stride pixels a row) to window, whose
    // top left corner shows the platform's point origin.
    void Put(Xid window, host::Point origin, const host::Rect* rects, int count,
             const std::uint32_t* pixels, int stride);
    // Paints a rectangle of a window (window coordinates) black: where no platform pixel shows.
    void Black(Xid window, const host::Rect& r);
    // A line of text over the pixels in the bottom left corner of window (windowHeight high),
    // drawn again whenever a put covers part of it.
    void Caption(Xid window, int windowHeight, const std::string& text);
    // The part of the caption's window it covers (window coordinates); empty when none.
    host::Rect CaptionBox() const { return captionBox_; }
    // The frame is complete: its last put asks to be told when read, and everything goes out.
    void Finish();
    // Returns once the server has read every put.
    void WaitIdle();

  private:
    struct Shared;
    struct SharedPut {
        Xid window;
        std::size_t offset;  // in the segment
        int sx, sy, dx, dy, w, h, bytesPerLine, imageWidth, imageHeight;
    };

    Presenter() = default;
    bool Start(const Setup& setup, std::string* why);
    bool AttachShared(std::size_t bytes, int width, int height);
    void UseGc(Xid window);
    void QueueShared(const SharedPut& put);
    void SendShared(const SharedPut& put, bool mark);
    void PutConverted(Xid window, const host::Rect& r, int dx, int dy, const std::uint32_t* pixels,
                      int stride);
    void Touch(Xid window, int x, int y, int w, int h);
    void DrawCaption();

    Display* display_ = nullptr;
    void* visual_ = nullptr;  // Visual*
    int depth_ = 0;
    int scale_ = 1;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    PixelLayout layout_;
    Path path_ = Path::Band;
    int completionType_ = -1;
    void* gc_ = nullptr;    // GC
    void* font_ = nullptr;  // XFontStruct*
    std::unique_ptr<Shared> shared_;
    std::size_t bandUsed_ = 0;         // bytes of the shared band handed out since it was last idle
    std::vector<unsigned char> band_;  // the band for XPutImage
    void* image_ = nullptr;            // XImage* over the shared memory or the band
    // The frame's puts go out one behind, so that the last can ask for its completion event.
    bool pending_ = false;
    SharedPut last_{};
    std::uint64_t marksSent_ = 0;
    std::uint64_t marksSeen_ = 0;
    // The caption and the box it covers.
    Xid captionWindow_ = 0;
    int captionWindowHeight_ = 0;
    std::string caption_;
    host::Rect captionBox_{};
    int captionWidth_ = 0;  // the widest box so far: a narrower text leaves none of the old
    bool captionCovered_ = false;
};

}  // namespace vok::x11
