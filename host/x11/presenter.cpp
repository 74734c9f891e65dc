/*
 * Sends rectangles of the platform's screen to X windows over a connection of its own. Start
 * settles the pixel layout and picks one of four ways to send; Put clips each rectangle and goes
 * that way, converting through a band where layout or scale asks for it. Shared-memory puts are
 * held back by one, so that Finish can request a completion event with the last. WaitIdle compares
 * the marks sent and seen, and has to come before shared memory is written again. Finish also
 * redraws the caption if something was drawn over it.
 */
#include "host/x11/presenter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>

#include "host/x11/request_buffer.h"

namespace vok::x11 {
namespace {

// The shared band: big enough that a frame of the saver's usual changes fits many times over, so
// it seldom has to wait for the server; small beside a screen.
constexpr std::size_t kSharedBandBytes = 4u << 20;
// The band for XPutImage is filled and sent a strip at a time.
constexpr std::size_t kBandBytes = 256u << 10;
constexpr int kCaptionPad = 2;

Visual* VisualOf(void* v) {
    return static_cast<Visual*>(v);
}

// Depth and storage size differ: pixels of depth 24 are commonly stored in 32 bits. The result is
// 0 when no format has the depth, and Start's layout check then refuses it.
int BitsPerPixelOf(::Display* d, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(d, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    }
    if (formats != nullptr) XFree(formats);
    return bits;
}

int BytesPerLine(int width, int bitsPerPixel) {
    // Five pixels of 24 bits take 15 bytes, and (15 + 3) / 4 * 4 = 16. The padding has to agree
    // with the 32 passed to XCreateImage.
    return (width * (bitsPerPixel / 8) + 3) / 4 * 4;  // rows padded to 32 bits
}

}  // namespace

// The image from XShmCreateImage keeps a pointer to info, so this lives on the heap: moving the
// unique_ptr into shared_ leaves the address as it was.
struct Presenter::Shared {
    XShmSegmentInfo info{};
    std::size_t bytes = 0;
};

const char* Presenter::Name(Path path) {
    switch (path) {
        case Path::SharedScreen:
            return "the shared screen";
        case Path::Direct:
            return "XPutImage from the screen";
        case Path::SharedBand:
            return "a shared band";
        case Path::Band:
            return "XPutImage through a band";
    }
    return "";
}

std::unique_ptr<Presenter> Presenter::Open(const Setup& setup, std::string* why) {
    std::unique_ptr<Presenter> p(new Presenter);
    // When Start fails halfway, the destructor releases whatever it had made by then.
    if (!p->Start(setup, why)) return nullptr;
    return p;
}

bool Presenter::Start(const Setup& setup, std::string* why) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        *why = "cannot open the X display for drawing";
        return false;
    }
    scale_ = std::max(1, setup.scale);
    screenWidth_ = setup.width;
    screenHeight_ = setup.height;
    const int screen = DefaultScreen(display_);
    visual_ = DefaultVisual(display_, screen);
    depth_ = DefaultDepth(display_, screen);
    // An image must have the depth of the window it is put into, or the server answers with an
    // error, so a given window overrides the screen's defaults.
    if (setup.window != 0) {
        XWindowAttributes a;
        const unsigned long before = ErrorCount();
        if (XGetWindowAttributes(display_, setup.window, &a) == 0 || ErrorCount() != before) {
            *why = "there is no X window " + std::to_string(setup.window);
            return false;
        }
        visual_ = a.visual;
        depth_ = a.depth;
    }
    const Visual* v = VisualOf(visual_);
    // The other visual classes look colours up in a colormap by pixel value, so they have no
    // channel masks to convert with.
    if (v->c_class != TrueColor && v->c_class != DirectColor) {
        *why = "the display's visual has no true colours (depth " + std::to_string(depth_) + ")";
        return false;
    }
    // Only the pixel format is filled in here. Width and height stay 0, and PutConverted sets the
    // line length in a copy for each strip.
    layout_.bitsPerPixel = BitsPerPixelOf(display_, depth_);
    layout_.mostSignificantFirst = ImageByteOrder(display_) == MSBFirst;
    layout_.redMask = static_cast<std::uint32_t>(v->red_mask);
    layout_.greenMask = static_cast<std::uint32_t>(v->green_mask);
    layout_.blueMask = static_cast<std::uint32_t>(v->blue_mask);
    // With 8-bit channels in the low three bytes, setBits becomes 0xFF000000. As it is not 0,
    // IsDisplayFormat then says no and the pixels go through a band, where the alpha is added.
    if (depth_ == 32) {
        // The bits beyond the colours are alpha: opaque.
        layout_.setBits = ~(layout_.redMask | layout_.greenMask | layout_.blueMask);
    }
    // Unconverted pixels can go out only when nothing has to change, and that includes the size:
    // neither unconverted path enlarges.
    const bool same = IsDisplayFormat(layout_) && depth_ == 24 && scale_ == 1;
    // A conversion of no rows: it touches neither null pointer and only reports whether the layout
    // is supported.
    if (!FromPixels(layout_, nullptr, 0, 0, 0, 1, nullptr)) {
        *why = "the display's pixel format (" + std::to_string(layout_.bitsPerPixel) +
               " bits a pixel) is not one this host draws";
        return false;
    }
    const bool shared = setup.shared && XShmQueryExtension(display_);
    // The server assigns extension event numbers at run time, so the type is worked out for this
    // connection. Without shared memory it stays -1, which no event has.
    if (shared) completionType_ = XShmGetEventBase(display_) + ShmCompletion;
    if (shared && same &&
        AttachShared(static_cast<std::size_t>(BytesPerLine(setup.width, 32)) * setup.height,
                     setup.width, setup.height)) {
        path_ = Path::SharedScreen;
    } else if (same) {
        // Also reached when the screen-sized segment could not be attached. The image has no data
        // yet: Put points it at the caller's pixels each time.
        path_ = Path::Direct;
        image_ = XCreateImage(display_, VisualOf(visual_), static_cast<unsigned>(depth_), ZPixmap,
                              0, nullptr, static_cast<unsigned>(setup.width),
                              static_cast<unsigned>(setup.height), 32, 0);
    } else if (shared &&
               AttachShared(kSharedBandBytes,
                            static_cast<int>(kSharedBandBytes / (layout_.bitsPerPixel / 8)), 1)) {
        // The image was made as a single row across the whole band, which is only a starting
        // shape; SendShared sets the real size and offset for each put.
        path_ = Path::SharedBand;
    } else {
        // The last resort needs no shared memory. Its 1 x 1 image is likewise a header that
        // PutConverted fills in for each strip.
        path_ = Path::Band;
        band_.resize(kBandBytes);
        image_ = XCreateImage(display_, VisualOf(visual_), static_cast<unsigned>(depth_), ZPixmap,
                              0, nullptr, 1, 1, 32, 0);
    }
    return image_ != nullptr;
}

// A segment the server attaches too; false when it cannot (a display on another machine, no
// room), the caller then sends the pixels over the connection.
bool Presenter::AttachShared(std::size_t bytes, int width, int height) {
    auto s = std::make_unique<Shared>();
    s->bytes = bytes;
    // Mode 0600 limits the segment to processes of the same user, apart from privileged ones.
    s->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (s->info.shmid < 0) return false;
    s->info.shmaddr = static_cast<char*>(shmat(s->info.shmid, nullptr, 0));
    // shmat reports failure as -1, not as null. Nothing is attached at this point, so removing the
    // id frees the segment at once.
    if (s->info.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(s->info.shmid, IPC_RMID, nullptr);
        return false;
    }
    // The server only reads the pixels. This has to be set before XShmAttach, which passes it on.
    s->info.readOnly = True;
    const unsigned long before = ErrorCount();
    // The return value only tells that the request was queued. A refusal by the server comes back
    // as an X error, so the error count is compared after the sync.
    const bool attached = XShmAttach(display_, &s->info) != 0;
    XSync(display_, False);                    // once: whether the server could attach it
    shmctl(s->info.shmid, IPC_RMID, nullptr);  // gone once both let go
    if (!attached || ErrorCount() != before) {
        shmdt(s->info.shmaddr);
        return false;
    }
    image_ = XShmCreateImage(display_, VisualOf(visual_), static_cast<unsigned>(depth_), ZPixmap,
                             s->info.shmaddr, &s->info, static_cast<unsigned>(width),
                             static_cast<unsigned>(height));
    if (image_ == nullptr) {
        // The server lets go first, and the sync makes sure it has before the memory is unmapped
        // here.
        XShmDetach(display_, &s->info);
        XSync(display_, False);
        shmdt(s->info.shmaddr);
        return false;
    }
    shared_ = std::move(s);
    return true;
}

Presenter::~Presenter() {
    // Without a connection nothing else was created, as Start opens it first.
    if (display_ == nullptr) return;
    if (image_ != nullptr) {
        auto* image = static_cast<XImage*>(image_);
        image->data = nullptr;  // never ours to free: the segment, the band or the platform's
        XDestroyImage(image);
    }
    if (shared_) {
        // Requests still queued may refer to the segment. They are processed by the time the sync
        // returns, and only then is it unmapped.
        XShmDetach(display_, &shared_->info);
        XSync(display_, False);
        shmdt(shared_->info.shmaddr);
    }
    if (font_ != nullptr) XFreeFont(display_, static_cast<XFontStruct*>(font_));
    if (gc_ != nullptr) XFreeGC(display_, static_cast<GC>(gc_));
    // Comes last because the calls above still use the connection.
    XCloseDisplay(display_);
}

bool Presenter::Lend(host::ScreenStorage* out) {
    if (path_ != Path::SharedScreen) return false;
    const auto* image = static_cast<XImage*>(image_);
    out->pixels = reinterpret_cast<std::uint32_t*>(shared_->info.shmaddr);
    // Stride counts pixels, and this path has 4 bytes in each, so a line of 7680 bytes gives 1920.
    out->stride = image->bytes_per_line / 4;
    return true;
}

void Presenter::UseGc(Xid window) {
    // One GC serves all windows, made with the first one drawn to. X allows that only for windows
    // of the same depth and screen.
    if (gc_ != nullptr) return;
    XGCValues values{};
    values.graphics_exposures = False;  // no NoExpose event for each put
    gc_ = XCreateGC(display_, window, GCGraphicsExposures, &values);
}

void Presenter::Put(Xid window, host::Point origin, const host::Rect* rects, int count,
                    const std::uint32_t* pixels, int stride) {
    if (window == 0 || pixels == nullptr) return;
    UseGc(window);
    // A platform that kept storage of its own (the lent one refused) is sent from there.
    const bool lentHere = path_ == Path::SharedScreen &&
                          reinterpret_cast<const char*>(pixels) == shared_->info.shmaddr;
    // The lent screen is recognised by its start address, so pixels has to point to the first
    // pixel of the screen and not to a part of it.
    const Path path = path_ == Path::SharedScreen && !lentHere ? Path::Direct : path_;
    for (int i = 0; i < count; ++i) {
        // Clipping to the screen keeps reads inside the pixel storage: a rectangle from -5 to 10
        // becomes 0 to 10, and one wholly outside is skipped.
        const host::Rect r{std::max(rects[i].left, 0), std::max(rects[i].top, 0),
                           std::min(rects[i].right, screenWidth_),
                           std::min(rects[i].bottom, screenHeight_)};
        if (r.left >= r.right || r.top >= r.bottom) continue;
        const int w = r.right - r.left, h = r.bottom - r.top;
        // Window positions are in enlarged pixels: with origin.x 100 and scale 2, a left edge of
        // 110 lands at 20.
        const int dx = (r.left - origin.x) * scale_, dy = (r.top - origin.y) * scale_;
        switch (path) {
            case Path::SharedScreen: {
                const auto* image = static_cast<XImage*>(image_);
                // Nothing is copied. The put names a place in the shared screen, so the platform
                // must leave those pixels alone until WaitIdle returns.
                QueueShared(SharedPut{window, 0, r.left, r.top, dx, dy, w, h, image->bytes_per_line,
                                      image->width, image->height});
                break;
            }
            case Path::Direct: {
                auto* image = static_cast<XImage*>(image_);
                // XPutImage copies the pixels out before it returns, so the pointer into the
                // caller's storage is needed only during the call. It takes a non-const pointer
                // but does not write through it.
                image->data = const_cast<char*>(reinterpret_cast<const char*>(pixels));
                image->width = stride;
                image->height = screenHeight_;
                image->bytes_per_line = stride * 4;
                XPutImage(display_, window, static_cast<GC>(gc_), image, r.left, r.top, dx, dy,
                          static_cast<unsigned>(w), static_cast<unsigned>(h));
                break;
            }
            case Path::SharedBand:
            case Path::Band:
                PutConverted(window, r, dx, dy, pixels, stride);
                break;
        }
        // Touch compares in window coordinates, hence the scaled size.
        Touch(window, dx, dy, w * scale_, h * scale_);
    }
}

// The rectangle a strip of rows at a time, each strip converted (and enlarged) into the band.
void Presenter::PutConverted(Xid window, const host::Rect& r, int dx, int dy,
                             const std::uint32_t* pixels, int stride) {
    const int w = r.right - r.left;
    const int bytesPerLine = BytesPerLine(w * scale_, layout_.bitsPerPixel);
    const std::size_t capacity = path_ == Path::SharedBand ? shared_->bytes : band_.size();
    // The bytes one source row takes once enlarged. For 100 pixels at scale 2 and 32 bits, a line
    // is 800 bytes and a source row 1600, so the 256 KiB band holds 163 rows a strip.
    const std::size_t rowBytes = static_cast<std::size_t>(bytesPerLine) * scale_;
    const int rows = static_cast<int>(std::max<std::size_t>(1, capacity / rowBytes));
    for (int y = r.top; y < r.bottom; y += rows) {
        const int h = std::min(rows, r.bottom - y);
        const std::size_t bytes = rowBytes * static_cast<std::size_t>(h);
        // A copy, so that the line length of this rectangle does not stay behind in layout_.
        PixelLayout strip = layout_;
        strip.bytesPerLine = bytesPerLine;
        const std::uint32_t* from = pixels + static_cast<std::ptrdiff_t>(y) * stride + r.left;
        // Rows already sent count enlarged: 163 rows at scale 2 put the next strip 326 lines
        // lower.
        const int ty = dy + (y - r.top) * scale_;
        if (path_ == Path::Band) {
            FromPixels(strip, from, stride, w, h, scale_, band_.data());
            auto* image = static_cast<XImage*>(image_);
            image->data = reinterpret_cast<char*>(band_.data());
            image->width = w * scale_;
            image->height = h * scale_;
            image->bytes_per_line = bytesPerLine;
            XPutImage(display_, window, static_cast<GC>(gc_), image, 0, 0, dx, ty,
                      static_cast<unsigned>(w * scale_), static_cast<unsigned>(h * scale_));
            continue;  // the request holds the pixels: the band is free again
        }
        // Strips are laid one after another until the next does not fit: with 4,000,000 bytes
        // used, 200,000 more would pass 4,194,304. WaitIdle also sends the put still held back, so
        // no strip is unread when writing starts again at 0.
        if (bandUsed_ + bytes > shared_->bytes) {
            WaitIdle();  // all of the band is the server's to read until then
            bandUsed_ = 0;
        }
        FromPixels(strip, from, stride, w, h, scale_,
                   reinterpret_cast<unsigned char*>(shared_->info.shmaddr) + bandUsed_);
        // The offset finds the strip, so the source corner is 0, 0, and the sizes are those after
        // enlarging.
        QueueShared(SharedPut{window, bandUsed_, 0, 0, dx, ty, w * scale_, h * scale_, bytesPerLine,
                              w * scale_, h * scale_});
        bandUsed_ += bytes;
    }
}

void Presenter::QueueShared(const SharedPut& put) {
    // With puts A, B and C, A leaves when B arrives and B when C arrives. C stays in last_ for
    // Finish, which alone marks a put.
    if (pending_) SendShared(last_, false);
    last_ = put;
    pending_ = true;
}

void Presenter::SendShared(const SharedPut& put, bool mark) {
    auto* image = static_cast<XImage*>(image_);
    // XShmPutImage tells the server how far data lies from the segment's start, so moving data is
    // what selects the strip.
    image->data = shared_->info.shmaddr + put.offset;
    image->width = put.imageWidth;
    image->height = put.imageHeight;
    image->bytes_per_line = put.bytesPerLine;
    XShmPutImage(display_, put.window, static_cast<GC>(gc_), image, put.sx, put.sy, put.dx, put.dy,
                 static_cast<unsigned>(put.w), static_cast<unsigned>(put.h), mark ? True : False);
    // Each mark asks for one ShmCompletion event, which WaitIdle counts in marksSeen_.
    if (mark) ++marksSent_;
}

void Presenter::Black(Xid window, const host::Rect& r) {
    // Empty and inverted rectangles leave here, since a negative width would turn into a huge
    // unsigned one below.
    if (window == 0 || r.left >= r.right || r.top >= r.bottom) return;
    UseGc(window);
    // Black is the colour bits at 0, with the alpha bits still set on a depth-32 window.
    XSetForeground(display_, static_cast<GC>(gc_), layout_.setBits);
    XFillRectangle(display_, window, static_cast<GC>(gc_), r.left, r.top,
                   static_cast<unsigned>(r.right - r.left),
                   static_cast<unsigned>(r.bottom - r.top));
    Touch(window, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Notes a put over the caption, which is then drawn again at the frame's end.
void Presenter::Touch(Xid window, int x, int y, int w, int h) {
    const host::Rect& b = captionBox_;
    if (window == captionWindow_ && x < b.right && x + w > b.left && y < b.bottom &&
        y + h > b.top) {
        captionCovered_ = true;
    }
}

void Presenter::Caption(Xid window, int windowHeight, const std::string& text) {
    if (window == 0) return;
    UseGc(window);
    if (font_ == nullptr) {
        // The server's "fixed" font is there wherever X is; else the GC's own.
        font_ = XLoadQueryFont(display_, "fixed");
        if (font_ == nullptr) font_ = XQueryFont(display_, XGContextFromGC(static_cast<GC>(gc_)));
        // captionWindow_ is still 0 in this case, so no put matches it and nothing is redrawn
        // later.
        if (font_ == nullptr) return;
        XSetFont(display_, static_cast<GC>(gc_), static_cast<XFontStruct*>(font_)->fid);
    }
    captionWindow_ = window;
    captionWindowHeight_ = windowHeight;
    caption_ = text;
    DrawCaption();
}

void Presenter::DrawCaption() {
    // Cleared first; the drawing below does not go through Touch, so it cannot set the flag again.
    captionCovered_ = false;
    if (captionWindow_ == 0 || font_ == nullptr) return;
    const auto* font = static_cast<XFontStruct*>(font_);
    const int textWidth = XTextWidth(const_cast<XFontStruct*>(font), caption_.data(),
                                     static_cast<int>(caption_.size()));
    // The box only ever grows: after a text 70 wide it is 74, and a later text of 50 still clears
    // all 74.
    captionWidth_ = std::max(captionWidth_, textWidth + 2 * kCaptionPad);
    const int height = font->ascent + font->descent + 2 * kCaptionPad;
    captionBox_ = host::Rect{0, captionWindowHeight_ - height, captionWidth_, captionWindowHeight_};
    const GC gc = static_cast<GC>(gc_);
    XSetForeground(display_, gc, layout_.setBits);
    XFillRectangle(display_, captionWindow_, gc, 0, captionBox_.top,
                   static_cast<unsigned>(captionWidth_), static_cast<unsigned>(height));
    // All colour bits set gives white on the black box.
    XSetForeground(display_, gc,
                   layout_.redMask | layout_.greenMask | layout_.blueMask | layout_.setBits);
    // XDrawString takes the baseline, not the top of the text, hence the ascent.
    XDrawString(display_, captionWindow_, gc, kCaptionPad,
                captionBox_.top + kCaptionPad + font->ascent, caption_.data(),
                static_cast<int>(caption_.size()));
}

void Presenter::Finish() {
    if (pending_) {
        // Sent before the caption is drawn, because the server works in order and the text has to
        // end up on top.
        SendShared(last_, true);
        pending_ = false;
    }
    if (captionCovered_) DrawCaption();
    // The last put's completion is read when the platform next draws on the screen (WaitIdle);
    // a read right after writing would mostly find nothing yet.
    if (marksSeen_ < marksSent_) {
        // Skipping the read is fine while a mark is outstanding, as WaitIdle will then read the
        // connection itself.
        SendRequests(display_);
    } else {
        // With no mark outstanding WaitIdle returns early and reads nothing, so the read that
        // XFlush makes is wanted here.
        XFlush(display_);
    }
}

void Presenter::WaitIdle() {
    // A put still held back has not reached the server, so it has to go out, marked, before there
    // is anything to wait for.
    if (pending_) Finish();
    // On the paths without shared memory both counts stay 0, and this returns at once.
    if (marksSeen_ == marksSent_) return;
    XEvent e;
    // What came already, without waiting: usually the last mark is among it.
    while (marksSeen_ < marksSent_ && XEventsQueued(display_, QueuedAfterReading) > 0) {
        XNextEvent(display_, &e);
        // Other events are taken off the queue and dropped.
        if (e.type == completionType_) ++marksSeen_;
    }
    if (marksSeen_ == marksSent_) return;
    // The server is behind: one round trip. A put the server refused (its window gone) sends no
    // completion, so its mark is not waited for.
    XSync(display_, False);
    while (XEventsQueued(display_, QueuedAlready) > 0) XNextEvent(display_, &e);
    // The sync has seen every request through, and the leftover events were thrown away, so an old
    // completion cannot be counted for a later mark.
    marksSeen_ = marksSent_;
}

}  // namespace vok::x11
