#include "host/sdl/sdl_host.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/common/builtin_desktop.h"
#include "host/common/key_events.h"
#include "host/common/picture_fit.h"
#include "host/sdl/key_map.h"
#include "host/x11/damage_rects.h"
#include "host/x11/input_grab.h"
#include "host/x11/presenter.h"
#include "host/x11/request_buffer.h"
#include "host/x11/window_hints.h"
#include "host/x11/x11_capture.h"
#include "host/x11/x11_keys.h"
#include "host/x11/xscreensaver_image.h"

namespace vok::sdl {
namespace {

using common::Placement;
using common::Placing;
using common::PlatformWindow;
using common::WindowPlan;
using host::kNoDeadline;
// A close request is noticed this soon while the host waits before it has a window.
constexpr std::uint32_t kWaitSlice = 50;
constexpr std::uint32_t kTargetCheckEvery = 500;
// X events read from the grabbing connection per wake-up: a flood of input is taken in batches,
// so that the platform's timers and a close request are served between them.
constexpr int kInputBatch = 1024;
// How often the connections are looked at while the program works between waits (ms): input
// still comes in at once when it waits, and within this while it is busy.
constexpr std::uint32_t kLookEvery = 4;
constexpr int kImageHelperTimeoutMs = 10000;
constexpr const char* kTitle = "Vok";
// The pixel size the screen's dots per inch ask for: 1 below 144, else the nearest whole
// multiple of 96.
constexpr double kHighDpi = 144;
constexpr double kBaseDpi = 96;
constexpr int kMaxPixelSize = 4;
constexpr std::uint32_t kFpsEvery = 1000;

constexpr std::int64_t kNsPerMs = 1000000;

// The host's clock, the one ppoll's timeouts run on: a sleep until a deadline on it ends at or
// after the deadline, never a fraction before (SDL's ticks follow another clock, which left the
// host waking again a millisecond later).
std::int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool Empty(const host::Rect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

host::Rect Intersect(const host::Rect& a, const host::Rect& b) {
    return host::Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
}

x11::Xid XWindowOf(SDL_Window* window, x11::Display** display) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    *display = info.info.x11.display;
    return info.info.x11.window;
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Open(SdlConfig config, std::string* error) {
    std::unique_ptr<SdlHost> host(new SdlHost(std::move(config)));
    if (!host->Start(error)) return nullptr;
    return host;
}

SdlHost::SdlHost(SdlConfig config) : config_(std::move(config)) {}

SdlHost::~SdlHost() {
    if (signalsHeld_) pthread_sigmask(SIG_SETMASK, &heldMask_, nullptr);
    grab_.reset();
    for (Shown& s : shown_) Release(s);
    shown_.clear();
    presenter_.reset();
    audio_.Close();
    SDL_DelEventWatch(&SdlHost::WatchSdl, this);
    SDL_Quit();
}

// Every X event SDL takes goes by here before SDL acts on it.
int SdlHost::WatchSdl(void* self, SDL_Event* e) {
    if (e->type == SDL_SYSWMEVENT && e->syswm.msg != nullptr &&
        e->syswm.msg->subsystem == SDL_SYSWM_X11) {
        static_cast<SdlHost*>(self)->hold_.Saw(e->syswm.msg->msg.x11.event);
    }
    return 1;
}

bool SdlHost::Start(std::string* error) {
    if (!x_.Open(error)) return false;
    // The window surface in plain memory: through GL it would cost many times the CPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the launcher's handlers ask to close
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The pointer is read from the X events and held by PointerHold: SDL's own grab while a
    // button is down is on the window with the keyboard, and it lets go of the server's.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = std::string("SDL cannot use the display: ") + SDL_GetError();
        return false;
    }
    x11::CatchErrors();
    startNs_ = MonotonicNs();
    // The X events themselves, beside SDL's: the pointer in screen coordinates (SDL gives it
    // relative to the window and drops a move when the window travels with the pointer, as in a
    // caption drag) and the window manager's moves of our windows.
    if (TakesInput()) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        SDL_AddEventWatch(&SdlHost::WatchSdl, this);
    }
    if (config_.target == SdlConfig::Target::Screen) {
        displayWidth_ = x_.ScreenWidth();
        displayHeight_ = x_.ScreenHeight();
    } else {
        if (config_.target == SdlConfig::Target::Root) config_.window = x_.SaverRoot();
        if (!x_.WindowSize(config_.window, &displayWidth_, &displayHeight_)) {
            *error = "there is no X window " + std::to_string(config_.window);
            return false;
        }
    }
    scale_ = config_.pixelSize;
    if (scale_ <= 0) {
        const double dpi = x_.DotsPerInch();
        scale_ = dpi >= kHighDpi
                     ? std::clamp(static_cast<int>(std::lround(dpi / kBaseDpi)), 1, kMaxPixelSize)
                     : 1;
    }
    // At least one pixel a side; a strip left where the display's size is not a multiple of the
    // pixel size shows black.
    scale_ = std::clamp(scale_, 1, std::max(1, std::min(displayWidth_, displayHeight_)));
    width_ = displayWidth_ / scale_;
    height_ = displayHeight_ / scale_;
    if (config_.target != SdlConfig::Target::Screen) {
        Shown s;
        s.place = Placement{0, host::Rect{0, 0, width_, height_}, 0, 0};
        s.foreign = true;
        s.xid = config_.window;
        s.window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(config_.window));
        if (s.window == nullptr) {
            *error = std::string("SDL cannot draw into the window: ") + SDL_GetError();
            return false;
        }
        shown_.push_back(s);
    }
    x11::Presenter::Setup setup;
    setup.width = width_;
    setup.height = height_;
    setup.scale = scale_;
    setup.window = config_.target == SdlConfig::Target::Screen ? 0 : config_.window;
    presenter_ = x11::Presenter::Open(setup, error);
    if (!presenter_) return false;
    // Which way the pixels go, for the tests and for anyone wondering why a display is slow.
    if (getenv("VOK_SAY_PRESENTING") != nullptr) {
        Say(std::string("presenting through ") + x11::Presenter::Name(presenter_->path()) +
            " at pixel size " + std::to_string(scale_));
    }
    // Our windows are where the platform has them; the window manager's moves are told to it.
    plan_ = WindowPlan(width_, height_, Placing::AsPlaced);
    audio_.Allow(config_.sound);
    return width_ > 0 && height_ > 0;
}

std::uint32_t SdlHost::Now() {
    return Elapsed() * static_cast<std::uint32_t>(config_.speed);
}

std::uint32_t SdlHost::Elapsed() const {
    return ElapsedAt(MonotonicNs());
}

std::uint32_t SdlHost::ElapsedAt(std::int64_t ns) const {
    return static_cast<std::uint32_t>((ns - startNs_) / kNsPerMs);
}

void SdlHost::Say(const std::string& text) const {
    if (config_.say) config_.say(text);
}

// The desktop as it is before the saver shows: the X screen under our windows, or the picture
// XScreenSaver hands to hacks in its own window.
bool SdlHost::DesktopPicture(host::Picture* out) {
    if (!config_.desktop.pixels.empty()) {
        *out = common::FitPicture(config_.desktop, width_, height_);
        return true;
    }
    std::string why;
    bool ok = false;
    // At a pixel size above 1 the desktop is taken a pixel of each block: seen enlarged again,
    // it is the desktop as it was, only coarser.
    if (config_.target == SdlConfig::Target::Window) {
        ok = x11::XScreenSaverImage(x_.display(), config_.window, width_, height_,
                                    kImageHelperTimeoutMs, out, &why, scale_);
    } else {
        const x11::Xid from =
            config_.target == SdlConfig::Target::Root ? config_.window : x_.Root();
        ok = x11::Capture(x_.display(), from, width_, height_, out, &why, scale_);
    }
    if (!ok) {
        Say("cannot take the desktop's picture (" + why + "); showing a built-in one");
        *out = common::BuiltinDesktop(width_, height_);
    }
    return true;
}

bool SdlHost::PointerPosition(int* x, int* y) {
    if (!TakesInput()) return false;
    const host::Point p = FromDisplay(x_.Pointer());
    *x = p.x;
    *y = p.y;
    return true;
}

host::Point SdlHost::FromDisplay(host::Point p) const {
    // Whole blocks: a point left of or above the screen stays outside it.
    const auto down = [this](int v) { return v >= 0 ? v / scale_ : -((-v + scale_ - 1) / scale_); };
    return host::Point{down(p.x), down(p.y)};
}

void SdlHost::WarpCursor(int x, int y) {
    if (!TakesInput()) return;  // the user's pointer is XScreenSaver's business there
    const host::Point p = ToDisplay(host::Point{x, y});
    x_.WarpPointer(p.x, p.y);
}

void SdlHost::CursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// ---------------------------------------------------------------------------------------------
// Windows

void SdlHost::SyncWindows() {
    windowsChanged_ = false;
    if (!TakesInput()) return;  // the one window we were given shows everything
    std::vector<PlatformWindow> windows;
    std::uint16_t active = 0;
    for (const host::TopLevelWindow& w : windows_) {
        windows.push_back(PlatformWindow{w.id, w.rect, w.visible});
        if (w.active) active = w.id;
    }
    const std::vector<Placement> wanted = plan_.Update(windows);
    // The first dialog shown is centred on the screen, by moving the platform's window there.
    const bool centre = shown_.empty() && !plan_.Covering();
    std::vector<Shown> next;
    // Bottom first, so that each owner's X window exists before those of the windows it owns.
    for (auto it = wanted.rbegin(); it != wanted.rend(); ++it)
        ShowPlacement(*it, centre && it == wanted.rbegin(), &next);
    std::reverse(next.begin(), next.end());
    std::vector<Shown> gone = std::move(shown_);
    shown_ = std::move(next);
    // The keyboard goes to the window taking it before the one that had it is destroyed: else
    // the window manager gives it to whatever it likes meanwhile, another program perhaps.
    Restack(plan_.Covering() ? 0 : active);
    for (Shown& old : gone) Release(old);
    if (plan_.Covering() && !shown_.empty() && !grab_) {
        x11::Display* sdlDisplay = nullptr;
        const x11::Xid window = XWindowOf(shown_.front().window, &sdlDisplay);
        if (window != 0) {
            // On our own connection: SDL drops the grabs of its own when the focus moves.
            XSync(sdlDisplay, False);  // the window exists on the server before we grab it
            grab_ = std::make_unique<x11::InputGrab>(x_.display(), window, config_.lock,
                                                     [this](const std::string& t) { Say(t); });
            grab_->Check(Elapsed());
        }
    }
    if (shown_.empty() || !plan_.Covering()) grab_.reset();
}

// Keeps the SDL window a placement already has (moved or resized as needed), else makes one:
// `centre`d on the screen, the platform told to follow.
void SdlHost::ShowPlacement(const Placement& place, bool centre, std::vector<Shown>* next) {
    const int w = place.source.right - place.source.left,
              h = place.source.bottom - place.source.top;
    const host::Point platformAt{place.source.left, place.source.top};
    // The cover is the whole display, also a strip no platform pixel reaches.
    const host::Point size =
        place.id == 0 ? host::Point{displayWidth_, displayHeight_} : ToDisplay(host::Point{w, h});
    for (Shown& old : shown_) {
        if (old.window == nullptr || old.place.id != place.id) continue;
        Shown s = old;
        old.window = nullptr;
        const host::Rect& was = s.place.source;
        if (was.right - was.left != w || was.bottom - was.top != h) {
            SDL_SetWindowSize(s.window, size.x, size.y);
            s.whole = true;
        }
        if (s.sync && s.sync->PlatformAt(ToDisplay(platformAt)) && sdlDisplay_ != nullptr)
            x11::MoveTo(sdlDisplay_, s.xid, s.sync->at());
        if (was.left != place.source.left || was.top != place.source.top) s.whole = true;
        s.place = place;
        next->push_back(s);
        return;
    }
    const host::TopLevelWindow* platform = nullptr;
    for (const host::TopLevelWindow& window : windows_) {
        if (window.id == place.id) platform = &window;
    }
    const Shown* owner = nullptr;
    for (const Shown& o : *next) {
        if (platform != nullptr && platform->owner != 0 && o.place.id == platform->owner)
            owner = &o;
    }
    Shown s;
    s.place = place;
    host::Point at = platformAt;
    if (centre && place.id != 0) at = host::Point{(width_ - w) / 2, (height_ - h) / 2};
    const host::Point xAt = ToDisplay(at);
    Uint32 flags = SDL_WINDOW_BORDERLESS;
    std::string title = kTitle;
    if (place.id == 0) {
        // The saver's cover: above everything, out of the window manager's hands.
        flags |= SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
        SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    } else {
        // Shown once the window manager's hints are on it, which it reads at the mapping.
        flags |= SDL_WINDOW_HIDDEN;
        if (owner != nullptr) flags |= SDL_WINDOW_SKIP_TASKBAR;
        if (platform != nullptr && !platform->title.empty()) title = platform->title;
    }
    s.window = SDL_CreateWindow(title.c_str(), xAt.x, xAt.y, size.x, size.y, flags);
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "0");
    if (s.window == nullptr) {
        Say(std::string("cannot open a window: ") + SDL_GetError());
        return;
    }
    x11::Display* display = nullptr;
    s.xid = XWindowOf(s.window, &display);
    if (s.xid != 0) {
        if (sdlDisplay_ == nullptr) {
            sdlDisplay_ = display;
            sdlFd_ = ConnectionNumber(display);
        }
        x11::SetIdentity(display, s.xid);
        if (owner != nullptr && owner->xid != 0) x11::SetDialogOf(display, s.xid, owner->xid);
    }
    if (place.id == 0) {
        SDL_SetWindowInputFocus(s.window);
    } else {
        s.sync.emplace(xAt, ToDisplay(platformAt), scale_);
        if (at.x != platformAt.x || at.y != platformAt.y) {
            TellMoved(place.id, xAt);
            s.sync->Tell(xAt);
        }
        SDL_ShowWindow(s.window);
    }
    // The window exists on the server before our own connection draws into it.
    if (display != nullptr) XSync(display, False);
    next->push_back(s);
}

// Tells the platform that its window is at this place of the X screen now.
void SdlHost::TellMoved(std::uint16_t id, host::Point xAt) {
    const host::Point p = FromDisplay(xAt);
    host::Event e;
    e.type = host::Event::Type::WindowMoved;
    e.window = id;
    e.x = p.x;
    e.y = p.y;
    pending_.push_back(e);
}

// The X windows in the platform's order, the active one given the keyboard. Only the active one
// is activated: the window manager would otherwise hand the focus round each of them in turn.
void SdlHost::Restack(std::uint16_t active) {
    std::vector<std::uint16_t> order;
    for (const Shown& s : shown_) order.push_back(s.place.id);
    if (order != stacked_ && shown_.size() > 1 && sdlDisplay_ != nullptr) {
        for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
            if (!it->foreign && it->xid != 0) XRaiseWindow(sdlDisplay_, it->xid);
        }
    }
    stacked_ = std::move(order);
    if (active == focused_) return;
    focused_ = active;
    for (Shown& s : shown_) {
        if (s.place.id == active && active != 0) {
            SDL_RaiseWindow(s.window);
            SDL_SetWindowInputFocus(s.window);
        }
    }
}

void SdlHost::Release(Shown& shown) {
    // SDL leaves a window it was given in place, and frees only its own parts of it.
    if (shown.window != nullptr) SDL_DestroyWindow(shown.window);
    shown.window = nullptr;
}

SdlHost::Shown* SdlHost::ShownForX(x11::Xid window) {
    for (Shown& s : shown_) {
        if (s.window != nullptr && s.xid == window) return &s;
    }
    return nullptr;
}

SdlHost::Shown* SdlHost::ShownFor(std::uint32_t windowId) {
    for (Shown& s : shown_) {
        if (s.window != nullptr && SDL_GetWindowID(s.window) == windowId) return &s;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Presenting

void SdlHost::Present(const std::uint32_t* pixels, int stride, const host::Rect* rects, int count) {
    pixels_ = pixels;
    stride_ = stride;
    if (windowsChanged_) SyncWindows();
    x11::MergeDamage(rects, count, &merged_);
    for (Shown& s : shown_) CopyRects(s, merged_.data(), static_cast<int>(merged_.size()));
    CountFrame();
    presenter_->Finish();
}

bool SdlHost::ScreenPixels(host::ScreenStorage* out) {
    return presenter_->Lend(out);
}

void SdlHost::ScreenWillChange() {
    presenter_->WaitIdle();
}

// Sends the rectangles of the platform's screen that this window shows (all of it when it was
// exposed or resized).
void SdlHost::CopyRects(Shown& shown, const host::Rect* rects, int count) {
    if (shown.xid == 0 || pixels_ == nullptr) return;
    const host::Rect& source = shown.place.source;
    // What lies off the screen is not drawn: the window's part on the screen is all there is.
    const host::Rect whole = Intersect(source, host::Rect{0, 0, width_, height_});
    if (shown.whole) {
        rects = &whole;
        count = 1;
        shown.whole = false;
        if (shown.place.id == 0) {
            // Right of and below the screen's last whole block, when the display's size is no
            // multiple of the pixel size.
            const host::Point end = ToDisplay(host::Point{width_, height_});
            presenter_->Black(shown.xid, host::Rect{end.x, 0, displayWidth_, displayHeight_});
            presenter_->Black(shown.xid, host::Rect{0, end.y, end.x, displayHeight_});
        }
    }
    clipped_.clear();
    for (int i = 0; i < count; ++i) {
        const host::Rect r = Intersect(rects[i], source);
        if (!Empty(r)) clipped_.push_back(r);
    }
    presenter_->Put(shown.xid, host::Point{source.left, source.top}, clipped_.data(),
                    static_cast<int>(clipped_.size()), pixels_, stride_);
}

// Windows exposed or resized between frames are sent whole at once.
void SdlHost::RefreshWhole() {
    bool sent = false;
    for (Shown& s : shown_) {
        if (!s.whole) continue;
        CopyRects(s, nullptr, 0);
        sent = true;
    }
    if (!sent) return;
    presenter_->Finish();
    // The platform does not know it was presented, so it would not wait before drawing again.
    presenter_->WaitIdle();
}

void SdlHost::CountFrame() {
    if (!config_.showFps) return;
    ++fpsFrames_;
    const std::uint32_t now = Now();
    if (now - fpsSince_ >= kFpsEvery) ShowFps(now);
}

// The frames a second since the last count, over the first window.
void SdlHost::ShowFps(std::uint32_t now) {
    const double seconds = (now - fpsSince_) / 1000.0;
    const double fps = seconds > 0 ? fpsFrames_ / seconds : 0;
    fpsSince_ = now;
    fpsFrames_ = 0;
    if (shown_.empty() || shown_.front().xid == 0) return;
    const Shown& s = shown_.front();
    const int height =
        s.place.id == 0 ? displayHeight_
                        : ToDisplay(host::Point{0, s.place.source.bottom - s.place.source.top}).y;
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %.1f", fps);
    presenter_->Caption(s.xid, height, text);
}

// ---------------------------------------------------------------------------------------------
// Events

void SdlHost::Housekeeping() {
    audio_.Settle();
    if (windowsChanged_) SyncWindows();
    RefreshWhole();
    const std::uint32_t now = Elapsed();
    if (grab_) grab_->Check(now);
    if (now - readAt_ >= kLookEvery) {
        // Outside a wait the connections are looked at every few milliseconds at most: the
        // platform looks for input at every message, and each look is a system call.
        readAt_ = now;
        read_ = Readable();
        budget_ = kInputBatch;
    }
    if (!TakesInput() && !targetGone_ && now - lastTargetCheck_ >= kTargetCheckEvery) {
        lastTargetCheck_ = now;
        int w = 0, h = 0;
        // XScreenSaver may take its window away without asking us to end first.
        if (!x_.WindowSize(config_.window, &w, &h)) targetGone_ = true;
    }
}

// Whether the X connections have something for us, without reading them.
bool SdlHost::Readable() {
    x11::Display* display = SdlDisplay();
    if (display == nullptr) return true;  // SDL's own connection is not known yet
    if (grab_ && grab_->Waiting()) return true;
    if (XEventsQueued(display, QueuedAlready) > 0) return true;
    pollfd fds[2] = {{sdlFd_, POLLIN, 0}, {-1, POLLIN, 0}};
    if (grab_) fds[1].fd = grab_->Fd();
    return poll(fds, grab_ ? 2 : 1, 0) > 0;
}

bool SdlHost::PollEvent(host::Event* event) {
    Housekeeping();
    const bool askedToClose = config_.closeRequested != nullptr && config_.closeRequested->load();
    if ((askedToClose || targetGone_) && !closeDelivered_) {
        closeDelivered_ = true;
        *event = host::Event{};
        event->type = host::Event::Type::Close;
        return true;
    }
    if (pending_.empty()) Fill();
    if (pending_.empty()) return false;
    *event = pending_.front();
    pending_.pop_front();
    return true;
}

// Takes what the X connections have for us: input from the grabbing one first, then SDL's.
void SdlHost::Fill() {
    const bool read = read_;
    read_ = false;
    if (grab_ && budget_ > 0) {
        budget_ -= grab_->Drain(budget_, read, &pending_);
        // The grab's pointer positions are the display's.
        for (host::Event& e : pending_) {
            if (e.type != host::Event::Type::MouseMove && e.type != host::Event::Type::ButtonDown &&
                e.type != host::Event::Type::ButtonUp)
                continue;
            const host::Point p = FromDisplay(host::Point{e.x, e.y});
            e.x = p.x;
            e.y = p.y;
        }
    }
    if (!pending_.empty()) return;
    // Under the saver's grab the pointer is the grab connection's, whatever SDL does.
    if (read && TakesInput() && !grab_) {
        HideCrossings(hold_.Down());
        SDL_PumpEvents();
        KeepHold();
    } else if (read) {
        SDL_PumpEvents();
    }
    SDL_Event e;
    while (pending_.empty() &&
           SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        Translate(e);
    }
}

// SDL lets go of the pointer each time it sees one of its windows get it, also just after a
// press has taken it: the crossings are kept from SDL (nothing of ours needs SDL's idea of where
// the pointer is). With a button down, what our own requests brought about (a window moved
// under the pointer, a grab) is waited for first.
void SdlHost::HideCrossings(bool sync) {
    x11::Display* display = SdlDisplay();
    if (display == nullptr) return;
    if (sync) XSync(display, False);
    XEvent e;
    const auto crossing = [](::Display*, XEvent* x, XPointer) -> Bool {
        return x->type == EnterNotify || x->type == LeaveNotify;
    };
    while (XCheckIfEvent(display, &e, crossing, nullptr)) {
    }
}

// A button down in one of our windows keeps the pointer there until it is up, whatever SDL did
// about the server's hold of it meanwhile.
void SdlHost::KeepHold() {
    const PointerHold::Step step = hold_.Settle();
    x11::Display* display = SdlDisplay();
    if (step == PointerHold::Step::kNothing || display == nullptr) return;
    if (step == PointerHold::Step::kGrab) {
        constexpr unsigned kMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        const int grabbed = XGrabPointer(display, hold_.window(), False, kMask, GrabModeAsync,
                                         GrabModeAsync, None, None, CurrentTime);
        // The release may have come meanwhile, to a window not ours: then no grab is kept.
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned state = 0;
        if (grabbed == GrabSuccess &&
            XQueryPointer(display, hold_.window(), &root, &child, &rootX, &rootY, &x, &y, &state) &&
            PointerHold::HasButton(state)) {
            HideCrossings(true);  // the grab's own, which SDL would answer by letting go again
            return;
        }
        hold_.NoButtonDown();
    }
    XUngrabPointer(display, CurrentTime);
}

// The display connection SDL draws on, once it has a window.
x11::Display* SdlHost::SdlDisplay() {
    if (sdlDisplay_ == nullptr && !shown_.empty() && shown_.front().window != nullptr) {
        XWindowOf(shown_.front().window, &sdlDisplay_);
        if (sdlDisplay_ != nullptr) sdlFd_ = ConnectionNumber(sdlDisplay_);
    }
    return sdlDisplay_;
}

// The signals that ask the program to end are let in only while the host sleeps, so that one
// arriving just before the sleep ends it instead of being noticed a deadline later.
void SdlHost::HoldCloseSignals() {
    if (signalsHeld_) return;
    signalsHeld_ = true;
    sigset_t closing;
    sigemptyset(&closing);
    for (const int s : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&closing, s);
    pthread_sigmask(SIG_BLOCK, &closing, &heldMask_);
    sleepMask_ = heldMask_;
    for (const int s : {SIGHUP, SIGINT, SIGTERM}) sigdelset(&sleepMask_, s);
}

bool SdlHost::WaitEvent(std::uint32_t deadline, host::Event* event) {
    budget_ = kInputBatch;
    HoldCloseSignals();
    // A wait that is going to sleep looks at the connections just before it does: a look now
    // as well would be a second system call for the same news.
    if (deadline == kNoDeadline || static_cast<std::int32_t>(deadline - Now()) > 0)
        readAt_ = Elapsed();
    for (;;) {
        if (PollEvent(event)) return true;
        // The wait ends at the wall instant the clock reaches the deadline: one wake-up a deadline.
        const std::int64_t nowNs = MonotonicNs();
        const std::uint32_t elapsed = ElapsedAt(nowNs);
        std::int64_t waitNs = -1;
        int timeout = -1;  // the same, in whole milliseconds (rounded up)
        if (deadline != kNoDeadline) {
            const auto left = static_cast<std::int32_t>(
                deadline - elapsed * static_cast<std::uint32_t>(config_.speed));
            if (left <= 0) return false;
            timeout = (left + config_.speed - 1) / config_.speed;  // wall milliseconds
            waitNs = startNs_ + (static_cast<std::int64_t>(elapsed) + timeout) * kNsPerMs - nowNs;
        }
        if (config_.showFps) {
            // The count goes on once a second while nothing is drawn.
            const std::uint32_t now = Now();
            const auto left = static_cast<std::int32_t>(fpsSince_ + kFpsEvery - now);
            if (left <= 0) {
                ShowFps(now);
                presenter_->Finish();
                continue;
            }
            if (timeout < 0 || left < timeout) {
                timeout = left;
                waitNs = static_cast<std::int64_t>(left) * kNsPerMs;
            }
        }
        if (grab_ && grab_->Waiting()) {
            read_ = true;
            continue;
        }
        x11::Display* display = SdlDisplay();
        if (display == nullptr) {
            // No window yet: SDL waits on its own connection, which no signal wakes.
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, timeout < 0 ? static_cast<int>(kWaitSlice)
                                                     : std::min<int>(timeout, kWaitSlice))) {
                Translate(e);
            }
            continue;
        }
        // What was asked of the server goes out before the sleep; what it sent already and
        // Xlib holds wakes nothing, so it is taken first. (A flush reads the connection as
        // well; with nothing to write, what the server sends is for the wait to tell.)
        if (x11::HoldsRequests(display)) XFlush(display);
        if (XEventsQueued(display, QueuedAlready) > 0) {
            read_ = true;
            continue;
        }
        pollfd fds[2] = {{sdlFd_, POLLIN, 0}, {-1, POLLIN, 0}};
        if (grab_) fds[1].fd = grab_->Fd();
        const timespec wait{static_cast<time_t>(waitNs / 1000000000),
                            static_cast<long>(waitNs % 1000000000)};
        const int ready = ppoll(fds, grab_ ? 2 : 1, waitNs < 0 ? nullptr : &wait, &sleepMask_);
        // Read the connections only when they have something: an empty read is a system call.
        read_ = ready > 0;
        readAt_ = Elapsed();
        budget_ = kInputBatch;
    }
}

void SdlHost::Translate(const SDL_Event& e) {
    using Type = host::Event::Type;
    host::Event out;
    switch (e.type) {
        case SDL_QUIT:
            out.type = Type::Close;
            pending_.push_back(out);
            return;
        case SDL_WINDOWEVENT: {
            Shown* s = ShownFor(e.window.windowID);
            if (s == nullptr) return;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                s->whole = true;
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.type = Type::Close;
                pending_.push_back(out);
            }
            return;
        }
        default:
            break;
    }
    if (!TakesInput()) return;
    switch (e.type) {
        case SDL_SYSWMEVENT:
            if (e.syswm.msg != nullptr && e.syswm.msg->subsystem == SDL_SYSWM_X11)
                TranslateX(e.syswm.msg->msg.x11.event);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            for (const host::Event& k : KeyEvents(e.key)) pending_.push_back(k);
            return;
        case SDL_TEXTINPUT:
            for (const host::Event& c : common::TextEvents(e.text.text)) pending_.push_back(c);
            return;
        default:
            return;
    }
}

// The pointer from the X events, in screen coordinates; the window manager's moves of our windows.
void SdlHost::TranslateX(const XEvent& x) {
    host::Event out;
    switch (x.type) {
        case MotionNotify:
        case ButtonPress:
        case ButtonRelease: {
            if (!x11::PointerEvent(x, &out)) return;
            const host::Point p = FromDisplay(host::Point{out.x, out.y});
            out.x = p.x;
            out.y = p.y;
            pending_.push_back(out);
            return;
        }
        case ConfigureNotify: {
            // Reparented into a frame, a window's own coordinates are the frame's: the server
            // says where it is on the screen.
            Shown* s = ShownForX(x.xconfigure.window);
            host::Point at;
            if (s == nullptr || !s->sync || sdlDisplay_ == nullptr ||
                !x11::ScreenPosition(sdlDisplay_, s->xid, &at)) {
                return;
            }
            if (s->sync->XAt(at)) TellMoved(s->place.id, at);
            return;
        }
        default:
            return;
    }
}

}  // namespace vok::sdl
