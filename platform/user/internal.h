// Inside the window system: windows, classes, the queue, timers, input, focus and the cursor
// as one state, with the helpers that the files of the window system (and the dialog manager)
// share. Not for the program.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi_internal.h"
#include "platform/host.h"
#include "platform/user/desktop_picture.h"
#include "platform/win16_user.h"

namespace vok::user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    std::string menuName;
    WNDCLASS wc;  // lpszClassName and lpszMenuName point into the strings above
    int windows = 0;
};

struct Window {
    HWND handle;
    WindowClass* cls = nullptr;  // nullptr for the desktop
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent;  // child windows: their parent; top-level windows: the desktop
    HWND owner;   // top-level windows made with a parent: that parent's top-level window
    HINSTANCE instance;
    WORD id = 0;
    std::string text;
    RECT rect;                   // window rectangle, relative to the parent's client origin
    std::vector<HWND> children;  // z-order, top first
    gdi::Region update;          // client coordinates
    bool erase = false;          // the update region wants WM_ERASEBKGND
    bool eraseFailed = false;    // the last erase was refused: BeginPaint reports fErase
    bool drawnActive = false;    // how the caption shows (set by DefWindowProc's WM_NCACTIVATE)
    bool destroying = false;
    std::vector<BYTE> extra;  // window extra bytes (GetWindowLong with offsets >= 0)
};

// Where a window shows on the screen, in screen coordinates; only windows that are shown with
// all their ancestors have an entry.
struct VisibleParts {
    gdi::Region window;  // the window minus its children and what lies above it
    gdi::Region client;  // the part of that inside the client area
};
struct Visibility {
    std::map<WORD, VisibleParts> windows;
    gdi::Region desktop;  // what the desktop itself shows
};

struct DcEntry {
    HWND window;            // 0 or the desktop: the whole screen
    bool whole = false;     // the window rectangle (GetWindowDC) instead of the client area
    bool paint = false;     // made by BeginPaint: also limited to `paintClip`
    bool gone = false;      // the window was destroyed: nothing is visible
    gdi::Region paintClip;  // screen coordinates
};

struct Timer {
    HWND window;
    UINT id = 0;
    UINT period = 1;
    TIMERPROC proc = nullptr;
    DWORD due = 0;
    long long order = 0;
};

struct RawInput {
    host::Event event;
    DWORD time = 0;
    bool synthetic = false;  // a mouse move made because the window under the cursor changed
};

// The characters a key-down brought from the host, kept until TranslateMessage takes them.
struct PendingChars {
    MSG msg;
    std::string chars;
};

struct Click {
    bool valid = false;
    UINT down = 0;
    DWORD time = 0;
    POINT pos;
    HWND window;
};

struct HookFrame {
    int hook = 0;
    std::vector<HOOKPROC> chain;
    std::size_t index = 0;
};

// Frames and captures come with the dialog manager: it tells the window system how wide a
// window's frame is and draws it. Without a handler, windows have no frame.
struct NonClientHandler {
    RECT (*insets)(DWORD style, DWORD exStyle);  // left, top, right and bottom widths
    void (*paint)(HWND window, HDC windowDC, bool active);
};
void SetNonClientHandler(const NonClientHandler* handler);

// The windows by handle. The map owns them and keeps them in handle order; beside it a table
// indexed by the handle finds a window in one load, with no search and no allocation (the
// window system asks for windows by handle many times a message).
class WindowTable {
  public:
    using Map = std::map<WORD, std::unique_ptr<Window>>;
    Window* Find(WORD h) const { return h < slots_.size() ? slots_[h] : nullptr; }
    bool Has(WORD h) const { return Find(h) != nullptr; }
    void Add(WORD h, std::unique_ptr<Window> w) {
        if (slots_.empty()) slots_.assign(0x10000, nullptr);
        slots_[h] = w.get();
        owned_[h] = std::move(w);
    }
    void Remove(WORD h) {
        if (h < slots_.size()) slots_[h] = nullptr;
        owned_.erase(h);
    }
    std::size_t size() const { return owned_.size(); }
    Map::iterator begin() { return owned_.begin(); }
    Map::iterator end() { return owned_.end(); }

  private:
    Map owned_;
    std::vector<Window*> slots_;  // 65536 entries once a window was added
};

struct State {
    bool started = false;
    // windows and classes
    WindowTable windows;
    std::vector<std::unique_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    WORD nextHandle = 0x0100;
    HWND desktop;
    DesktopPicture desktopPicture;
    Visibility visible;    // as of the last change
    std::set<WORD> moved;  // windows whose contents moved in the change under way
    std::vector<HWND> pendingErase;
    std::vector<HWND> pendingFrame;
    std::vector<host::TopLevelWindow> toldHost;  // the windows the host was told of last
    std::vector<RECT> damage;                    // the screen's damage, taken each frame
    std::vector<host::Rect> presented;           // the damage as handed to the host
    bool toldWindows = false;
    std::map<WORD, DcEntry> dcs;
    // Entries of released DCs, kept to hold the next ones: window DCs come and go every frame.
    std::vector<std::map<WORD, DcEntry>::node_type> spareDcs;
    const NonClientHandler* nonClient = nullptr;
    std::vector<void (*)()> procTokens;
    // the queue
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::deque<RawInput> raw;
    std::deque<PendingChars> pendingChars;
    bool quit = false;
    int quitCode = 0;
    std::vector<std::string> registeredMessages;
    // timers and the clock used without a host
    std::vector<Timer> timers;
    long long timerOrder = 0;
    UINT nextTimerId = 1;
    DWORD clock = 0;
    // keyboard and mouse
    std::array<BYTE, 256> keys{};  // 0x80: down, 0x01: toggled
    Click lastClick;
    HWND underCursor;
    HWND focus;
    HWND active;
    HWND capture;
    // the cursor
    POINT cursor;
    int cursorCount = 0;
    HCURSOR cursorShape;
    int cursorShown = -1;  // what the host was told last: -1 nothing yet
    // hooks
    std::map<int, std::vector<HOOKPROC>> hooks;
    std::vector<HookFrame> hookFrames;
};

State& S();
host::Host* Host();
DWORD Now();
// ---- starting and stopping (start.cpp); platform::Start puts the dialog manager's classes and
// frames between the window system and the cursor.
// Stops a running window system, then sets up the host's screen and the desktop window. False
// (and nothing started) without a host or when the host's screen has no pixels.
bool StartWindowSystem(host::Host* host);
// The cursor's first place, shape and visibility.
void PlaceCursor(host::Host* host);
// Destroys the windows, timers, hooks, DCs, queue and classes and lets go of the host.
void StopWindowSystem();
// Makes the desktop window when windows are made before the platform started (tests of other
// areas), over whatever screen there is.
void EnsureDesktop();

// ---- windows (state.cpp)
Window* Find(HWND window);
bool IsDesktop(HWND window);
bool IsTopLevel(const Window& w);
HWND TopLevelOf(HWND window);
bool IsInSubtree(HWND window, HWND root);  // window is root or one of its descendants
RECT ScreenRectOf(const Window& w);        // the window rectangle in screen coordinates
RECT ClientScreenRectOf(const Window& w);  // the client area in screen coordinates
POINT ClientOriginOf(const Window& w);
RECT Insets(const Window& w);
bool ShownWithAncestors(const Window& w);
bool EnabledWithAncestors(const Window& w);
// Windows-1252 letters compared without regard to case, as the platform compares names.
bool SameName(const std::string& a, const char* b);
LRESULT CallProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Every top-level window, in z-order.
std::vector<HWND> TopLevelWindows();

// ---- classes (class.cpp)
WindowClass* FindClass(LPCSTR nameOrAtom);
void ClearClasses();

// ---- places, order, visibility and exposure (layout.cpp)
Visibility ComputeVisibility();
// A change of windows' places, order or visibility is made between BeginChange and EndChange.
// EndChange repaints the desktop where it became visible, adds what became visible to the
// windows' update regions and queues their erasing, updates the visible regions of the window
// DCs and looks again at the window under the cursor. FlushErase then sends the erase
// messages; call it once the operation's other messages are out.
Visibility BeginChange();
void EndChange(const Visibility& before);
void FlushErase();
void MarkMoved(HWND window);  // the window's contents are gone: all of it is exposed
void LinkChild(Window& parent, HWND child, bool atBottom);
void UnlinkChild(HWND window);
void BringToTop(HWND window);  // within its band; its owned windows go above it
void PaintDesktop(const gdi::Region& screenRegion);
// Tells the host the top-level windows when they differ from what it was told last.
void TellHostWindows();
// The deepest shown window at a screen point; disabled child windows are passed over for their
// parent. The desktop where no window is.
HWND WindowAt(POINT screen);

// ---- device contexts (paint.cpp)
HDC MakeDC(const DcEntry& entry);
// Releases a DC that MakeDC made.
void DeleteEntry(HDC dc);
void RefreshDCs();
void ForgetWindowDCs(HWND window);  // the window is gone: its DCs keep nothing visible
void ReleaseAllDCs();
void EraseNow(HWND window);
// The first shown window, in z-order, with an update region, matching the filter.
HWND WindowNeedingPaint(HWND filter);

// ---- the queue (queue.cpp)
bool Matches(const MSG& msg, HWND filter, UINT first, UINT last);
void PresentDamage();
void PurgeMessages(HWND window);
void ClearQueue();

// ---- timers (timer.cpp)
bool TakeDueTimer(MSG* msg, HWND filter, bool remove);
bool NextTimerDue(HWND filter, DWORD* due);
bool IsLiveTimerProc(HWND window, UINT id, TIMERPROC procedure);
void KillWindowTimers(HWND window);
void KillAllTimers();

// ---- input (input.cpp)
void PumpHost();
void AddRawInput(const host::Event& event);
void QueueSyntheticMove();
void CheckUnderCursor();
// Turns the oldest host event into messages; false when there was none.
bool ConvertOneInput();

// ---- focus, activation and capture (focus.cpp)
void Activate(HWND window, WPARAM how);  // 0: no window is active
// The active window went away or was hidden: the owner or the next shown top-level window
// takes the activation.
void ActivateNext(HWND leaving);
void WindowGoing(HWND window);  // focus and capture leave the window and its descendants

// ---- cursor (cursor.cpp)
void TellCursorVisibility();
POINT ClampToScreen(int x, int y);

// ---- hooks (hook.cpp)
// Calls the message-filter hooks with the message; true when one of them consumed it.
bool CallMsgFilter(MSG* msg, int code);
void RemoveAllHooks();

// ---- procedure references as 32-bit values (defproc.cpp), for GWL_WNDPROC and
// DWL_DLGPROC, which hold procedures in 32 bits as on the original platform.
LONG ProcToLong(void (*procedure)());
void (*LongToProc(LONG value))();

// The module GetSystemMetrics(SM_PENWINDOWS) names: none (0) unless a test stands one in.
void SetPenExtension(HMODULE module);

}  // namespace vok::user
