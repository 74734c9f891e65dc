/*
 * Shows the platform's pixels in a page's canvas and queues the page's input for the platform to
 * take. WindowsChanged works out which part of the screen is to be seen, and the next Present
 * moves the canvas to it; Put then copies rectangles cut to that part. Events enter by Push and
 * leave by PollEvent or WaitEvent, oldest first. A wait suspends the program in an asynchronous
 * call, so the page's handlers can run and push more events before it resumes.
 */
#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>

#include "host/common/builtin_desktop.h"
#include "host/common/picture_fit.h"
#include "host/web/dom_input.h"
#include "platform/os/file.h"

// The page's side (web/page.js), reached through the module's `page` object.
// clang-format off
EM_JS(double, vok_page_now, (), { return performance.now(); });
// The array is a view of the module's memory, not a copy. Put overwrites the same buffer for its
// next rectangle, so the pixels hold good only during the call.
EM_JS(void, vok_page_put, (const void* rgba, int x, int y, int w, int h), {
    Module.page.put(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), x, y, w, h);
});
EM_JS(void, vok_page_show, (int left, int top, int right, int bottom), {
    Module.page.show(left, top, right, bottom);
});
EM_JS(void, vok_page_cursor, (int visible), { Module.page.cursor(!!visible); });
// slice copies the bytes out of the module's memory, so what the page gets outlives the string in
// SettingsWritten.
EM_JS(void, vok_page_keep, (const char* name, const void* bytes, int size), {
    Module.page.keep(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, vok_page_windows, (const char* json), { Module.page.windows(JSON.parse(UTF8ToString(json))); });
// Resolves on the page's next input event, or after ms (never when ms < 0).
EM_ASYNC_JS(void, vok_page_wait, (double ms), { await Module.page.wait(ms); });
// clang-format on

namespace vok::web {
namespace {

WebHost* current = nullptr;

host::Rect Intersect(const host::Rect& a, const host::Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool Empty(const host::Rect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

bool Same(const host::Rect& a, const host::Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

WebHost* CurrentWebHost() {
    return current;
}

void SetCurrentWebHost(WebHost* host) {
    current = host;
}

WebHost::WebHost(WebConfig config) : config_(std::move(config)), start_(vok_page_now()) {}

void WebHost::Push(const host::Event& event) {
    queue_.push_back(event);
}

void WebHost::WindowsChanged(const std::vector<host::TopLevelWindow>& windows) {
    vok_page_windows(WindowsJson(windows).c_str());
    const host::Rect part = ShownPart(windows, config_.width, config_.height);
    // The page has its window list by now; the canvas itself is left alone when the part stays the
    // same.
    if (Same(part, shown_)) return;
    shown_ = part;
    reshow_ = true;
}

void WebHost::Present(const std::uint32_t* pixels, int stride, const host::Rect* rects, int count) {
    pixels_ = pixels;
    stride_ = stride;
    if (reshow_) {
        reshow_ = false;
        vok_page_show(shown_.left, shown_.top, shown_.right, shown_.bottom);
        // The given rectangles tell only what changed, which is not enough for a canvas that has
        // just moved.
        Put(shown_);
        return;
    }
    for (int i = 0; i < count; ++i) Put(rects[i]);
}

// Puts a rectangle of the screen into the canvas, in the canvas's byte order (R, G, B, A).
void WebHost::Put(const host::Rect& rect) {
    const host::Rect r = Intersect(rect, shown_);
    if (Empty(r) || pixels_ == nullptr) return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    rgba_.resize(static_cast<std::size_t>(w) * h);
    std::uint32_t* to = rgba_.data();
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* from = pixels_ + static_cast<std::size_t>(y) * stride_ + r.left;
        for (int x = 0; x < w; ++x) {
            // Red and blue change places and alpha is made opaque: 0x00102030 becomes 0xFF302010,
            // which little-endian memory holds as the bytes 10 20 30 FF.
            const std::uint32_t p = from[x];
            *to++ = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
        }
    }
    // The canvas's corner is the shown part's corner: with shown_.left at 100, a rectangle from
    // 120 goes in at 20.
    vok_page_put(rgba_.data(), r.left - shown_.left, r.top - shown_.top, w, h);
}

std::uint32_t WebHost::Now() {
    return static_cast<std::uint32_t>(vok_page_now() - start_);
}

bool WebHost::PollEvent(host::Event* event) {
    if (queue_.empty()) return false;
    *event = queue_.front();
    queue_.pop_front();
    return true;
}

// The one place the program waits: the page runs (and its events come in) meanwhile.
bool WebHost::WaitEvent(std::uint32_t deadline, host::Event* event) {
    for (;;) {
        if (PollEvent(event)) return true;
        double ms = -1;
        if (deadline != host::kNoDeadline) {
            const auto left = static_cast<std::int32_t>(deadline - Now());
            // The signed difference makes a deadline already past negative: 100 at time 130 gives
            // -30, and the wait ends without an event.
            if (left <= 0) return false;
            ms = left;
        }
        vok_page_wait(ms);
    }
}

bool WebHost::DesktopPicture(host::Picture* out) {
    *out = config_.desktop.pixels.empty()
               ? common::BuiltinDesktop(config_.width, config_.height)
               : common::FitPicture(config_.desktop, config_.width, config_.height);
    return true;
}

void WebHost::SettingsWritten(const std::string& path, bool ok) {
    std::string bytes;
    if (!ok || os::ReadWholeFile(path, &bytes) != os::ReadStatus::Ok) return;
    // Keeps what follows the last slash. Without one, rfind gives npos, which plus one wraps to 0,
    // and the whole path is the name.
    const std::string name = path.substr(path.rfind('/') + 1);
    vok_page_keep(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

bool WebHost::PointerPosition(int* x, int* y) {
    if (!config_.pointerKnown) return false;
    *x = config_.pointer.x;
    *y = config_.pointer.y;
    return true;
}

void WebHost::CursorVisible(bool visible) {
    vok_page_cursor(visible ? 1 : 0);
}

}  // namespace vok::web
