/*
 * Reads a drawable in bands of rows and keeps one pixel of each scale x scale block. Capture tries
 * CaptureShared first and falls back to XGetImage; both hand ReadBands a function that fetches and
 * converts one band, and ReadBands has Keep copy the wanted pixels into the picture. X errors are
 * noticed by comparing ErrorCount before and after, which works only once CatchErrors has replaced
 * Xlib's default handler, as that one ends the process.
 */
#include "host/x11/x11_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

#include "host/x11/pixel_layout.h"

namespace vok::x11 {
namespace {

// Masks of the screen's visual, for images whose own masks the server leaves out (pixmaps).
PixelLayout LayoutOf(::Display* d, const XImage& image) {
    const Visual* v = DefaultVisual(d, DefaultScreen(d));
    PixelLayout l;
    l.width = image.width;
    l.height = image.height;
    l.bytesPerLine = image.bytes_per_line;
    l.bitsPerPixel = image.bits_per_pixel;
    l.mostSignificantFirst = image.byte_order == MSBFirst;
    // The fallback presumes that the drawable's pixels are laid out as the default visual's.
    l.redMask = static_cast<std::uint32_t>(image.red_mask ? image.red_mask : v->red_mask);
    l.greenMask = static_cast<std::uint32_t>(image.green_mask ? image.green_mask : v->green_mask);
    l.blueMask = static_cast<std::uint32_t>(image.blue_mask ? image.blue_mask : v->blue_mask);
    return l;
}

bool Convert(::Display* d, const XImage& image, host::Picture* out, std::string* why) {
    if (ToPicture(LayoutOf(d, image), reinterpret_cast<const unsigned char*>(image.data), out))
        return true;
    *why = "the screen's pixel format (" + std::to_string(image.bits_per_pixel) +
           " bits a pixel) is not one this host reads";
    return false;
}

// Gives 0 when the drawable cannot be asked, which CaptureShared takes as a failure.
int DepthOf(::Display* d, Xid drawable) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, drawable, &root, &x, &y, &w, &h, &border, &depth)) return 0;
    return static_cast<int>(depth);
}

// Rows of the drawable read at once: a band, not the screen.
constexpr int kBandRows = 64;

// Takes the band's rows that the picture keeps: every scale-th pixel of every scale-th row.
void Keep(const host::Picture& band, int bandTop, int scale, host::Picture* out) {
    // Starts at the first kept row at or below the band's top, rounding up: with bandTop 10 and
    // scale 4, y is 3, which is row 12 of the drawable and row 2 of the band.
    for (int y = (bandTop + scale - 1) / scale; y * scale < bandTop + band.height; ++y) {
        if (y >= out->height) break;
        const std::uint32_t* from =
            &band.pixels[static_cast<std::size_t>(y * scale - bandTop) * band.width];
        std::uint32_t* to = &out->pixels[static_cast<std::size_t>(y) * out->width];
        for (int x = 0; x < out->width; ++x) to[x] = from[x * scale];
    }
}

// Reads the rows band by band with read(top, rows, band); false as soon as one fails.
template <class Read>
bool ReadBands(int width, int height, int scale, host::Picture* out, std::string* why,
               Read&& read) {
    // The picture is built aside and moved to *out at the end, so a failed band leaves *out as it
    // was.
    host::Picture picture{width, height, {}};
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const int rows = height * scale;
    // A multiple of scale, so each band starts on a kept row. Height 100 at scale 2 means 200
    // rows: a band of 128 from row 0, then 72 from row 128.
    const int band = kBandRows * scale;
    host::Picture got;
    for (int top = 0; top < rows; top += band) {
        if (!read(top, std::min(band, rows - top), &got, why)) return false;
        Keep(got, top, scale, &picture);
    }
    *out = std::move(picture);
    return true;
}

// Gives false when shared memory is not to be had here (a remote server, no extension); the
// caller then reads over the connection.
bool CaptureShared(::Display* d, Xid drawable, int width, int height, int scale, host::Picture* out,
                   std::string* why) {
    if (!XShmQueryExtension(d)) return false;
    const int depth = DepthOf(d, drawable);
    if (depth == 0) return false;
    const int bandRows = std::min(kBandRows * scale, height * scale);
    XShmSegmentInfo info{};
    XImage* image = XShmCreateImage(
        d, DefaultVisual(d, DefaultScreen(d)), static_cast<unsigned>(depth), ZPixmap, nullptr,
        &info, static_cast<unsigned>(width * scale), static_cast<unsigned>(bandRows));
    if (image == nullptr) return false;
    bool ok = false;
    info.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * bandRows,
                        IPC_CREAT | 0600);
    if (info.shmid >= 0) {
        info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
        info.readOnly = False;
        if (info.shmaddr != reinterpret_cast<char*>(-1)) {
            const unsigned long before = ErrorCount();
            if (XShmAttach(d, &info)) {
                // Attaching has no reply, so a refusal (by a server on another machine, say) comes
                // only as an error; the sync brings it in before the count is compared.
                XSync(d, False);
                ok = ErrorCount() == before &&
                     ReadBands(width, height, scale, out, why,
                               [&](int top, int rows, host::Picture* band, std::string* w) {
                                   // XShmGetImage takes the number of rows from the image, and the
                                   // last band may be shorter; asking past the drawable's edge
                                   // would be an error.
                                   image->height = rows;
                                   return XShmGetImage(d, drawable, image, 0, top, AllPlanes) &&
                                          Convert(d, *image, band, w);
                               });
                XSync(d, False);
                ok = ok && ErrorCount() == before;
                XShmDetach(d, &info);
                // Sees the server's detach done before our own shmdt.
                XSync(d, False);
            }
            shmdt(info.shmaddr);
        }
        shmctl(info.shmid, IPC_RMID, nullptr);
    }
    // The pixels were in the segment, so the image must not keep the pointer (or the -1 of a
    // failed shmat) when it is destroyed.
    image->data = nullptr;
    XDestroyImage(image);
    return ok;
}

}  // namespace

bool Capture(Display* display, Xid drawable, int width, int height, host::Picture* out,
             std::string* why, int scale) {
    if (width <= 0 || height <= 0 || scale < 1) {
        *why = "there is nothing to read";
        return false;
    }
    // A failure of any kind here leads to the second way. It may already have filled *why, so the
    // reason counts only when the result is false.
    if (CaptureShared(display, drawable, width, height, scale, out, why)) return true;
    const unsigned long before = ErrorCount();
    return ReadBands(width, height, scale, out, why,
                     [&](int top, int rows, host::Picture* band, std::string* w) {
                         XImage* image = XGetImage(display, drawable, 0, top,
                                                   static_cast<unsigned>(width * scale),
                                                   static_cast<unsigned>(rows), AllPlanes, ZPixmap);
                         if (image == nullptr || ErrorCount() != before) {
                             if (image != nullptr) XDestroyImage(image);
                             *w = "the X server did not give the screen's picture";
                             return false;
                         }
                         const bool ok = Convert(display, *image, band, w);
                         XDestroyImage(image);
                         return ok;
                     });
}

}  // namespace vok::x11
