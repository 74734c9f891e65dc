// A small Win16 program of the tests' own, launched through the launcher as the vok executable
// launches the saver. It reports what the launcher handed it on stdout, shows a window smaller
// than the screen (so the desktop shows around it), draws a red square a tick, plays a beep on
// the third tick, writes a setting, and ends on Escape with exit code 7. When its message loop
// ends without that (the host ended the run), it destroys its window itself.
//
// Command line: "idle" makes no timer (the program then waits for input for ever), anything
// else runs as described.
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/launcher.h"
#include "platform/win16.h"

namespace {

constexpr int kSquare = 10;
int Ticks = 0;
HBRUSH Red;
std::vector<unsigned char> Beep;

void Say(const char* format, long value) {
    std::printf(format, value);
    std::fflush(stdout);
}

// 100 ms of an 8-bit square wave at 11025 Hz, as a RIFF WAVE image.
std::vector<unsigned char> MakeBeep() {
    const unsigned samples = 1102;
    std::vector<unsigned char> w(44 + samples);
    auto put32 = [&](std::size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) w[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    std::memcpy(&w[0], "RIFF", 4);
    put32(4, 36 + samples);
    std::memcpy(&w[8], "WAVEfmt ", 8);
    put32(16, 16);
    put32(20, 1 | (1 << 16));  // PCM, mono
    put32(24, 11025);
    put32(28, 11025);
    put32(32, 1 | (8 << 16));  // one byte a frame, 8 bits
    std::memcpy(&w[36], "data", 4);
    put32(40, samples);
    for (unsigned i = 0; i < samples; ++i) w[44 + i] = (i / 10) % 2 ? 0xC0 : 0x40;
    return w;
}

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER: {
            ++Ticks;
            HDC dc = GetDC(window);
            const RECT square{Ticks * kSquare, kSquare, Ticks * kSquare + kSquare, 2 * kSquare};
            FillRect(dc, &square, Red);
            ReleaseDC(window, dc);
            if (Ticks == 3) {
                Say("sound at %ld\n", static_cast<long>(GetCurrentTime()));
                sndPlaySound(reinterpret_cast<LPCSTR>(Beep.data()),
                             SND_ASYNC | SND_MEMORY | SND_NODEFAULT);
            }
            return 0;
        }
        case WM_CHAR:
            Say("char %ld\n", static_cast<long>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            Say("click %ld\n", static_cast<long>(LOWORD(lParam)) * 1000 + HIWORD(lParam));
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            KillTimer(window, 1);
            Say("ticks %ld\n", Ticks);
            PostQuitMessage(7);
            return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

int TestProgram(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    std::printf("command line [%s]\n", commandLine);
    Say("previous %ld\n", previous ? 1 : 0);
    Say("show %ld\n", show);
    if (previous) return 3;
    WritePrivateProfileString("Test", "Ran", "1", "control.ini");

    Red = CreateSolidBrush(RGB(255, 0, 0));
    Beep = MakeBeep();
    WNDCLASS cls;
    cls.lpfnWndProc = WindowProc;
    cls.hInstance = instance;
    cls.hbrBackground = HBRUSH{GetStockObject(BLACK_BRUSH)};
    cls.lpszClassName = "TestProgramWindow";
    if (!RegisterClass(&cls)) return 4;
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HWND window = CreateWindowEx(0, "TestProgramWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, width / 2,
                                 height / 2, HWND{}, HMENU{}, instance, nullptr);
    if (!window) return 5;
    if (lstrcmpi(commandLine, "idle") != 0) SetTimer(window, 1, 100, nullptr);

    MSG msg;
    while (GetMessage(&msg, HWND{}, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Ended by the quit message alone (the host ended the run): the window goes now, and the
    // desktop shows again where it was.
    if (IsWindow(window)) DestroyWindow(window);
    DeleteObject(Red);
    return msg.wParam;
}

}  // namespace

int main(int argc, char** argv) {
    vok::app::Program program;
    program.entry = TestProgram;
    program.moduleDescription = "SCRNSAVE : Launcher test program";
    return vok::app::RunLauncher(argc, argv, program);
}
