// For the dialog manager's tests: a 640 x 480 fake host, a program module holding dialog
// templates made in the test, a dialog procedure the test writes as a lambda, actions run
// inside the modal loop at virtual times, and a PNG writer for looking at what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dialog/internal.h"
#include "platform/kernel/dialog_template.h"
#include "platform/module.h"
#include "platform/user/internal.h"
#include "platform/win16.h"
#include "tests/platform/user_fixture.h"
#include "tests/support/later.h"

namespace vok::test {

using kernel::DialogControl;
using kernel::DialogTemplate;
using T = host::Event::Type;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

inline DialogControl Control(const char* cls, const char* text, int id, DWORD style, int x, int y,
                             int w, int h) {
    // Child and visible are added here for every control, so callers pass only the class's own
    // style bits.
    DialogControl c;
    c.className = cls;
    c.text = text;
    c.id = id;
    c.style = kChild | style;
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    return c;
}
inline DialogControl Button(const char* text, int id, int x, int y, DWORD kind = BS_PUSHBUTTON,
                            DWORD extra = WS_TABSTOP, int w = 40, int h = 14) {
    // Passing `extra` replaces the default tab stop instead of adding to it, so a caller who wants
    // WS_GROUP as well must name both.
    return Control("BUTTON", text, id, kind | extra, x, y, w, h);
}
inline DialogControl Edit(int id, int x, int y, DWORD extra = 0, int w = 80, int h = 14) {
    return Control("EDIT", "", id, ES_LEFT | WS_BORDER | WS_TABSTOP | extra, x, y, w, h);
}
inline DialogControl Label(const char* text, int id, int x, int y, int w = 60, int h = 10,
                           DWORD kind = SS_LEFT) {
    // WS_GROUP makes each label end the group of the controls before it.
    return Control("STATIC", text, id, kind | WS_GROUP, x, y, w, h);
}

inline DialogTemplate Dialog(std::vector<DialogControl> controls, int w = 160, int h = 100,
                             DWORD style = kDialogStyle, bool dialogFont = true, int x = 10,
                             int y = 10) {
    DialogTemplate t;
    // The style bit announces the font fields in the template, so it and the two fields below are
    // set under the same condition.
    t.style = style | (dialogFont ? DS_SETFONT : 0);
    t.x = x;
    t.y = y;
    t.width = w;
    t.height = h;
    t.caption = "Test";
    if (dialogFont) {
        t.fontPoints = 8;
        t.fontFace = "MS Sans Serif";
    }
    t.controls = std::move(controls);
    return t;
}

// ---- the dialog procedure of the test

using DialogHandler = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;
// The dialog procedure is a plain function and cannot capture anything, so the test's handler, log
// and dialog handle live in function statics that it can reach. They outlast a test, which is why
// the fixture resets them.
inline DialogHandler& OnDialog() {
    static DialogHandler handler;
    return handler;
}
struct Command {
    int id;
    WORD code;
    HWND control;
};
inline std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}
// Set on WM_INITDIALOG and not cleared when the dialog ends, so it is meant for actions that run
// while the dialog is open.
inline HWND& CurrentDialog() {
    static HWND dialog;
    return dialog;
}
// Logs WM_COMMAND, keeps the dialog's handle, then asks the test's handler; without one,
// WM_INITDIALOG asks for the first tab stop to be focused and OK and Cancel end the dialog.
inline BOOL TestDialogProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_INITDIALOG) CurrentDialog() = d;
    // In the 16-bit layout the id is in wParam, with the control's handle in the low word of
    // lParam and the notification code in the high word. The signed cast turns an id of 0xFFFF
    // back into -1.
    if (m == WM_COMMAND)
        Commands().push_back({static_cast<std::int16_t>(w), HIWORD(l), HWND(LOWORD(l))});
    // A handler takes over completely: even when it returns FALSE, the defaults below are not
    // reached.
    if (OnDialog()) return OnDialog()(d, m, w, l);
    if (m == WM_INITDIALOG) return TRUE;
    if (m == WM_COMMAND && (w == IDOK || w == IDCANCEL)) {
        EndDialog(d, w);
        return TRUE;
    }
    return FALSE;
}

// ---- pictures

// An 8-bit RGB PNG with stored (uncompressed) deflate blocks: enough to look at a test's
// screen without a library.
inline bool WritePngFile(const std::string& path, int width, int height,
                         const std::function<std::uint32_t(int, int)>& pixel) {
    // CRC-32 one bit at a time: the subtraction gives a mask of all ones when the lowest bit is
    // set and zero otherwise. `from` lets the sum start after a chunk's length field.
    auto crc = [](const std::vector<std::uint8_t>& d, std::size_t from) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (std::size_t i = from; i < d.size(); ++i) {
            c ^= d[i];
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](std::vector<std::uint8_t>& d, std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) d.push_back(static_cast<std::uint8_t>(v >> s));
    };
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        // Each row begins with its filter type; 0 means the bytes are stored as they are.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixel(x, y);
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    // A stored block holds at most 65535 bytes. A 640 x 480 picture has 480 * 1921 = 922080 bytes
    // and takes 15 blocks. The test for `at == 0` and the break below give empty input exactly one
    // block.
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        // The lowest bit marks the last block, and the zero bits above it mean stored. The length
        // follows, low byte first, and then its complement: 4590 is 0x11EE and gives EE 11 11 EE.
        z.push_back(at + n >= raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        if (n == 0) break;
    }
    // Adler-32 over the uncompressed bytes, which ends the zlib stream with its high byte first,
    // unlike the block lengths.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    be32(z, (b << 16) | a);
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        be32(out, static_cast<std::uint32_t>(data.size()));
        // Taken after the length is written, because the checksum covers the type and the data but
        // not the length.
        const std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        be32(out, crc(out, start));
    };
    std::vector<std::uint8_t> ihdr;
    be32(ihdr, static_cast<std::uint32_t>(width));
    be32(ihdr, static_cast<std::uint32_t>(height));
    // 8 bits per sample, colour type 2 (RGB), then the standard compression and filter methods and
    // no interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", z);
    chunk("IEND", {});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first in the condition so that the file is closed even after a short write; its
    // result also reports data that could not be flushed.
    return std::fclose(f) == 0 && ok;
}

// ---- fixture

struct Press {
    WORD vk;
    bool alt = false;
    bool shift = false;
    unsigned char ch = 0;
    bool ctrl = false;
};

// Starts the platform on a fake host for each test and stops it afterwards. A test registers its
// templates, plans keys, clicks and actions in virtual time, and then calls Run, which blocks
// until some action or handler ends the dialog.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Faults, handler, log and actions are process-wide, so whatever an earlier test left is
        // dropped before the platform starts.
        faults::Clear();
        OnDialog() = nullptr;
        Commands().clear();
        Actions().clear();
        CurrentDialog() = HWND{};
        ASSERT_TRUE(platform::Start(&host));
        dialog::InstallDialogManager();
    }
    void TearDown() override {
        platform::Stop();
        if (instance) kernel::UnregisterModule(instance);
        // Handlers and actions may refer to the fixture or to locals of the test, so they must not
        // outlive it.
        OnDialog() = nullptr;
        Actions().clear();
    }

    // Registers a module holding the templates under the numbers 1, 2, ...
    void Templates(std::vector<DialogTemplate> templates) {
        kernel::ResourceImageBuilder b;
        WORD number = 1;
        for (const DialogTemplate& t : templates) {
            kernel::ResourceEntry e;
            e.typeNumber = 5;  // RT_DIALOG
            e.number = number++;
            e.data = kernel::EncodeDialogTemplate(t);
            ASSERT_TRUE(b.Add(e));
        }
        const std::vector<std::uint8_t> image = b.Build();
        instance = kernel::RegisterModule(image.data(), image.size());
        ASSERT_TRUE(instance);
    }
    // Returns the value given to EndDialog. Whatever is to happen in the dialog has to be planned
    // before this call or from within it.
    int Run(WORD number, HWND owner = HWND{}, LPARAM param = 0) {
        return DialogBoxParam(instance, MAKEINTRESOURCE(number), owner, TestDialogProc, param);
    }

    // Keys and typing at the clock's present time plus `at`.
    void Key(DWORD at, WORD vk, bool alt = false, bool shift = false, bool ctrl = false,
             unsigned char ch = 0) {
        host.TypeAt(host.Now() + at, vk, ch, alt, shift, ctrl);
    }
    void Type(DWORD at, const std::string& text) {
        for (char c : text) {
            const unsigned char u = static_cast<unsigned char>(c);
            // Letters and digits have key codes equal to their capital or digit character, so 'b'
            // is sent as key 'B' without Shift and 'B' with it. Other characters, such as '-', are
            // sent as a character without a key.
            const WORD vk =
                std::isalpha(u) ? static_cast<WORD>(std::toupper(u)) : (std::isdigit(u) ? u : 0);
            if (vk) {
                host.TypeAt(host.Now() + at, vk, u, false, std::isupper(u) != 0);
            } else {
                host.CharAt(host.Now() + at, u);
            }
        }
    }
    // Runs dialog 1, pressing the keys one after another and noting after each what `probe`
    // says of the dialog; then ends it.
    template <class Probe>
    auto Presses(const std::vector<Press>& presses, Probe probe) {
        std::vector<decltype(probe(HWND{}))> seen;
        DWORD at = 10;
        for (const Press& p : presses) {
            Key(at, p.vk, p.alt, p.shift, p.ctrl, p.ch);
            // Two presses come at 10 and 20, their probes at 15 and 25, and the end at 30. `seen`
            // may be captured by reference because Run returns before this function does.
            Later(at + 5, [&seen, probe] { seen.push_back(probe(CurrentDialog())); });
            at += 10;
        }
        Later(at, [] { EndDialog(CurrentDialog(), 1); });
        EXPECT_EQ(Run(1), 1);
        return seen;
    }
    // Press and release share one time and are queued in that order, so nothing planned for later
    // can come between them.
    void Click(DWORD at, POINT p) {
        host.PressAt(host.Now() + at, p.x, p.y);
        host.ReleaseAt(host.Now() + at, p.x, p.y);
    }

    // In screen coordinates, as the host's mouse events expect.
    static POINT CentreOf(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static RECT ScreenRect(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return r;
    }
    static std::uint32_t ScreenAt(int x, int y) { return gdi::Screen().Row32(y)[x]; }
    static std::string TextOf(HWND h) {
        char buffer[256];
        GetWindowText(h, buffer, sizeof buffer);
        return buffer;
    }

    // Writes the screen (or a part) to $VOK_LOOK_DIR/name.png when that is set.
    static void Snapshot(const std::string& name, RECT r = RECT{0, 0, 640, 480}) {
        // Without the variable nothing is drawn or written, so calls can stay in the tests.
        const char* dir = std::getenv("VOK_LOOK_DIR");
        if (!dir) return;
        // The picture's own (0, 0) is the corner of `r`, so the lambda adds its left and top.
        WritePngFile(std::string(dir) + "/" + name + ".png", r.right - r.left, r.bottom - r.top,
                     [&](int x, int y) { return ScreenAt(r.left + x, r.top + y); });
    }

    // A member, so that it outlives the platform, which is given its address in SetUp and stopped
    // in TearDown.
    FakeHost host{640, 480};
    HINSTANCE instance;
};

}  // namespace vok::test
