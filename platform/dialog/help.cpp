// The help viewer: WinHelp opens one top-level window, captioned "Help", that shows a topic of
// a help file (the topic's title, then its text) with a Close button; another topic replaces
// the one shown, HELP_QUIT closes the window. Help files are looked for in the settings folder;
// the platform's own one is built in.
#include <algorithm>
#include <memory>

#include "platform/dialog/help_file.h"
#include "platform/dialog/internal.h"
#include "platform/faults.h"
#include "platform/gdi_internal.h"
#include "platform/os/file.h"
#include "platform/profile/internal.h"
#include "platform/text/internal.h"
#include "platform/user/internal.h"
#include "platform/win16_gdi.h"

namespace vok::dialog {
namespace {

// Shows help topics in a single window, whose handle, file and topic sit in one Viewer shared by
// all the code here. WinHelp reads and parses the file, makes the window if none is open, stores
// the topic and calls ShowTopic, which sizes, places and shows the window. The topic must be
// stored before that, since both the sizing and the painting read it. The button, the keys and
// HELP_QUIT all close through DestroyWindow, and WM_NCDESTROY then empties the Viewer.
constexpr int kWidth = 360;
constexpr int kMargin = 10;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 24;
constexpr int kStrip = kButtonHeight + 2 * 8;  // the grey strip holding the button
constexpr int kCloseId = IDCANCEL;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

struct Viewer {
    HWND window;
    std::string file;
    // A copy, because the list of parsed topics ends with the WinHelp call that made it.
    HelpTopic topic;
};

Viewer& TheViewer() {
    static auto* viewer = new Viewer;
    return *viewer;
}

bool Open() {
    // The class is checked too, since the stored handle could by now belong to a window of another
    // kind.
    return IsWindow(TheViewer().window) && IsClass(TheViewer().window, kHelpClass);
}

// The file's text: from the settings folder when it is there, else the platform's own copy.
bool ReadHelpFile(const char* name, std::string* text) {
    if (!name || !profile::IsPlainFileName(name)) return false;
    const std::string folder = profile::SettingsFolder();
    if (!folder.empty()) {
        const profile::Location where = profile::LocateFile(folder, name);
        // A file in the settings folder takes precedence over the built-in one. If it exists but
        // cannot be read the call fails, with no fallback to the built-in text.
        if (where.exists) return os::ReadWholeFile(where.path, text) == os::ReadStatus::Ok;
    }
    if (const char* builtIn = BuiltInHelpFile(name)) {
        *text = builtIn;
        return true;
    }
    return false;
}

HelpTopic TopicFor(const std::vector<HelpTopic>& topics, UINT command, DWORD context) {
    // The index is simply the file's first topic. front() needs a list that is not empty, which
    // ParseHelpFile ensures by failing when it finds no topic.
    if (command == HELP_INDEX) return topics.front();
    for (const HelpTopic& t : topics) {
        // When two topics share a number, the earlier one in the file is shown.
        if (t.context == context) return t;
    }
    // An unknown number yields a topic saying so, and WinHelp still opens the window and returns
    // TRUE.
    HelpTopic missing;
    missing.context = context;
    missing.title = "Help Topic Does Not Exist";
    missing.body = "The help file has no topic for what you asked about.";
    return missing;
}

int BodyWidth() {
    // 360 - 20 - 2 = 338 pixels. BodyHeight wraps to this width and Paint draws to it, so the two
    // must agree for the measured height to fit the text.
    return kWidth - 2 * kMargin - 2;
}

int TitleHeight() {
    return text::Font(gdi::kSystemFont).height + kMargin;
}

int BodyHeight(const std::string& body) {
    // Measured in the dialog font, the one Paint selects as ANSI_VAR_FONT; changing one without
    // the other would make the height wrong.
    const auto lines =
        text::WrapText(gdi::kDialogFont, body.c_str(), static_cast<int>(body.size()), BodyWidth());
    return static_cast<int>(lines.size()) * text::Font(gdi::kDialogFont).height;
}

SIZE WindowSize(const HelpTopic& topic) {
    const RECT in = FrameInsets(kStyle, 0);
    // With a title height of 26 and a body of 130, this is 10 + 26 + 130 + 10 + 40 = 216.
    const int client = kMargin + TitleHeight() + BodyHeight(topic.body) + kMargin + kStrip;
    const int height = std::min(client + in.top + in.bottom, GetSystemMetrics(SM_CYSCREEN));
    return SIZE{std::min(kWidth, GetSystemMetrics(SM_CXSCREEN)), height};
}

void PlaceButton(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    if (const HWND close = GetDlgItem(window, kCloseId)) {
        // Centred across the client area and within the strip: (40 - 24) / 2 leaves 8 pixels above
        // and below.
        MoveWindow(close, (client.right - kButtonWidth) / 2,
                   client.bottom - kStrip + (kStrip - kButtonHeight) / 2, kButtonWidth,
                   kButtonHeight, TRUE);
    }
}

// At the top right of the screen, so the program's dialog stays in view where there is room.
void ShowTopic(HWND window) {
    const SIZE size = WindowSize(TheViewer().topic);
    // On a screen 640 wide, a window of 360 goes to 640 - 360 - 8 = 272. On a narrow screen the
    // left edge stops at 0.
    const int x = std::max(0, GetSystemMetrics(SM_CXSCREEN) - size.cx - 8);
    MoveWindow(window, x, 8, size.cx, size.cy, TRUE);
    // Comes after the move, because the button's place is worked out from the new client area.
    PlaceButton(window);
    InvalidateRect(window, nullptr, TRUE);
    ShowWindow(window, SW_SHOWNORMAL);
    SetActiveWindow(window);
}

HWND MakeWindow() {
    // Position and height are provisional. The style lacks WS_VISIBLE, so nothing shows until
    // ShowTopic has set the real ones.
    const HWND window = CreateWindowEx(0, kHelpClass, "Help", kStyle, 0, 0, kWidth, 100, HWND{},
                                       HMENU{}, HINSTANCE{}, nullptr);
    if (!window) return HWND{};
    const HWND close = CreateWindowEx(
        0, kButtonClass, "Close", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0,
        kButtonWidth, kButtonHeight, window, HMENU(kCloseId), HINSTANCE{}, nullptr);
    if (!close) {
        // A viewer without its button is not kept. The handle has not been stored in the Viewer
        // yet, so WM_NCDESTROY leaves the Viewer alone.
        DestroyWindow(window);
        return HWND{};
    }
    SendMessage(close, WM_SETFONT, GetStockObject(ANSI_VAR_FONT).h, FALSE);
    return window;
}

void Paint(HWND window) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(window, &client);
    // The page stops where the button strip begins; the strip's top pixel row is the shadow line
    // drawn below.
    const RECT page{0, 0, client.right, client.bottom - kStrip};
    Fill(dc, page, kWhite);
    Fill(dc, RECT{0, page.bottom, client.right, page.bottom + 1}, kShadow);
    Fill(dc, RECT{0, page.bottom + 1, client.right, client.bottom}, kFace);
    const HelpTopic& topic = TheViewer().topic;
    const HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DrawControlText(dc, RECT{kMargin, kMargin, page.right - kMargin, page.bottom},
                    topic.title.c_str(), TextAlign::Left, false, false, kBlack);
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    DrawControlText(dc, RECT{kMargin, kMargin + TitleHeight(), kMargin + BodyWidth(), page.bottom},
                    topic.body.c_str(), TextAlign::Left, true, false, kBlack);
    // Puts back the font found at the start. The second SelectObject returned only the title font,
    // so its result is not kept.
    if (old) SelectObject(dc, old);
    EndPaint(window, &ps);
}

}  // namespace

HWND HelpWindow() {
    return Open() ? TheViewer().window : HWND{};
}

const HelpTopic* ShownHelpTopic() {
    // Points into the shared Viewer: the next WinHelp topic overwrites what it points to, and
    // closing the window empties it.
    return Open() ? &TheViewer().topic : nullptr;
}

LRESULT HelpProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint(window);
            return 0;
        case WM_ERASEBKGND:
            // Paint fills the whole client area, so erasing first would only add flicker.
            return 1;
        case WM_CTLCOLOR:  // the Close button sits on the grey strip
            SetTextColor(HDC(wParam), kBlack);
            SetBkColor(HDC(wParam), kFace);
            // A stock brush, so it needs no deleting.
            return GetStockObject(LTGRAY_BRUSH).h;
        case WM_COMMAND:
            if (wParam == kCloseId) DestroyWindow(window);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE || wParam == VK_RETURN) DestroyWindow(window);
            return 0;
        case WM_SYSCOMMAND:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            if (FrameMessage(window, message, wParam, lParam)) return 0;
            return DefWindowProc(window, message, wParam, lParam);
        case WM_NCDESTROY:
            // A window that failed halfway through MakeWindow was never stored, and its end must
            // not clear the Viewer.
            if (TheViewer().window == window) TheViewer() = Viewer{};
            ForgetSystemMenu(window);
            return DefWindowProc(window, message, wParam, lParam);
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace vok::dialog

using namespace vok::dialog;

BOOL WinHelp(HWND, LPCSTR helpFile, UINT command, DWORD data) {
    if (vok::faults::ShouldFail("WinHelp")) return FALSE;
    InstallDialogManager();
    if (command == HELP_QUIT) {
        // Quitting with no viewer open still counts as success.
        if (Open()) DestroyWindow(TheViewer().window);
        return TRUE;
    }
    if (command != HELP_CONTEXT && command != HELP_INDEX) return FALSE;
    std::string text;
    std::vector<HelpTopic> topics;
    // Done before the window is touched, so a missing or malformed file leaves an open viewer
    // showing its present topic.
    if (!ReadHelpFile(helpFile, &text) || !ParseHelpFile(text, &topics)) return FALSE;
    if (!Open()) {
        TheViewer().window = MakeWindow();
        if (!TheViewer().window) return FALSE;
    }
    Viewer& v = TheViewer();
    v.file = helpFile;
    v.topic = TopicFor(topics, command, data);
    ShowTopic(v.window);
    return TRUE;
}
