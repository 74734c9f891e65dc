#include "scene/scene_window.h"

#include "engine/compose.h"
#include "engine/frames.h"
#include "engine/random.h"
#include "engine/sprites.h"
#include "engine/surfaces.h"
#include "scene/grid.h"
#include "scene/sound.h"
#include "settings/settings_store.h"
#include "shell/program.h"
#include "shell/saver_window.h"

TickProc TickRoutine = nullptr;
std::int16_t FirstCycle = 1;
LoaderStateRecord LoaderState;
std::int16_t MarqueeX = 0;

namespace {

constexpr int MarqueeSpeed = 2;
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

void StartLoader() {
    engine::NextFreeRow = 0;
    LoaderState.nextSet = 0;
    LoaderState.loading = 1;
    LoaderState.failureShown = 0;
    LoaderState.failureFirstFrame = 1;
    TickRoutine = LoaderState.loadRoutine;
}

void InitialiseScene(HDC dc) {
    engine::SetProgramModule(ProgramInstance);
    DetectSoundDevices(1);
    for (int i = 0; i < 2; ++i) {
        char name[16];
        wsprintf(name, "SOUND_%02d", i);
        LoadSoundClip(ProgramInstance, name, SoundClip[i]);
    }

    LoaderState.setCount = 3;
    LoaderState.loadRoutine = LoadStep;
    LoaderState.afterLoadCheck = HideSaverWindow;
    LoaderState.onSuccess = CaptureDesktop;
    LoaderState.onFailure = ShowFailure;
    LoaderState.caption = "";
    LoaderState.failureText = "Vok: Insufficient Resources";
    StartLoader();

    // Without the window's DC no surface can be made: a missing resource like any other.
    if (!dc || engine::CreateSurfaces(dc, 1, 1, 0) != 0) TickRoutine = ShowFailure;
    InitGrid();
}

// Text drawn white on black with an opaque box, leaving the DC's colours as they were.
void DrawOpaqueText(HDC dc, int x, int y, const RECT& box, const char* text) {
    const COLORREF oldText = SetTextColor(dc, White);
    const COLORREF oldBack = SetBkColor(dc, Black);
    ExtTextOut(dc, x, y, ETO_OPAQUE, &box, text, static_cast<UINT>(lstrlen(text)), nullptr);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

void PaintReset(HDC dc) {
    OpenCount = 0;
    engine::ResetSprites();
    if (LoaderState.failureShown) return;
    if (LoaderState.loading == 0) {
        engine::ResetSprites();
        RestoreScreen(dc);
        return;
    }
    const char* caption = LoaderState.caption;
    if (caption == nullptr || caption[0] == '\0') return;
    const DWORD extent = GetTextExtent(dc, caption, lstrlen(caption));
    const RECT box{10, 10, 10 + LOWORD(extent), 10 + HIWORD(extent)};
    DrawOpaqueText(dc, 10, 10, box, caption);
}

void Shutdown() {
    engine::DestroySurfaces();
    for (std::int16_t set = 0; set < engine::kSpriteSets; ++set) engine::FreeSpriteSet(set);
    StopSound();
}

// Runs fn with the window's DC in transparent mode, as every tick and paint does.
template <class Fn>
void WithWindowDC(HWND window, bool transparent, Fn fn) {
    HDC dc = GetDC(window);
    if (!dc) return;
    if (transparent) SetBkMode(dc, TRANSPARENT);
    fn(dc);
    ReleaseDC(window, dc);
}

// As WithWindowDC, but fn also runs when the DC cannot be had, with a null DC: the set-up and
// the shutdown mostly need none, and skipping them would leave the saver inert at creation,
// and the sound playing and the surfaces made at close.
template <class Fn>
void WithWindowDCIfAny(HWND window, Fn fn) {
    HDC dc = GetDC(window);
    fn(dc);
    if (dc) ReleaseDC(window, dc);
}

}  // namespace

void LoadStep(HDC dc) {
    if (engine::LoadSpriteSet(dc, LoaderState.nextSet) != 0) {
        TickRoutine = LoaderState.onFailure;
        return;
    }
    ++LoaderState.nextSet;
    if (LoaderState.nextSet < LoaderState.setCount) return;
    LoaderState.loading = 0;
    if (LoaderState.afterLoadCheck != nullptr && LoaderState.afterLoadCheck(dc) != 0) {
        TickRoutine = LoaderState.onFailure;
        return;
    }
    TickRoutine = LoaderState.onSuccess;
    engine::ResetSprites();
}

int HideSaverWindow(HDC /*dc*/) {
    ShowWindow(SaverWindow, SW_HIDE);
    return 0;
}

void CaptureDesktop(HDC dc) {
    // The window is hidden: its DC reads what the desktop shows.
    engine::CopyScreenToBackground(dc);
    engine::CopyScreenToSnapshot(dc);
    ShowWindow(SaverWindow, SW_RESTORE);
    TickRoutine = SceneTick;
}

void SceneTick(HDC dc) {
    // With no cells (a client smaller than one cell) the desktop is shown once and no blade
    // ever starts, instead of a new cycle on every tick.
    const bool nothingToCut = CellCount == 0 && FirstCycle == 0;
    if (engine::count == 0 && OpenCount == 0 && !nothingToCut) {
        if (FirstCycle) {
            FirstCycle = 0;
        } else if (SoundLevel == 2) {
            SoundLevel = 3;
        }
        InitGrid();
        RestoreScreen(dc);
        StartCutter();
    }
    engine::ComposeFrame(dc);
    SoundService();
}

void RestoreScreen(HDC dc) {
    if (LoaderState.loading == 1) return;
    engine::CopySnapshotToBackground();
    engine::CopyBackgroundToScreen(dc);
}

void ShowFailure(HDC dc) {
    LoaderState.failureShown = 1;
    if (LoaderState.failureFirstFrame) {
        LoaderState.failureFirstFrame = 0;
        MarqueeX = engine::ClientWidth;
        BitBlt(dc, 0, 0, engine::ClientWidth, engine::ClientHeight, HDC{}, 0, 0, BLACKNESS);
    }
    const char* text = LoaderState.failureText;
    const DWORD extent = GetTextExtent(dc, text, lstrlen(text));
    const int w = LOWORD(extent);
    MarqueeX = static_cast<std::int16_t>(MarqueeX - MarqueeSpeed);
    if (MarqueeX < -w) MarqueeX = engine::ClientWidth;
    const RECT box{MarqueeX, 10, MarqueeX + w + 2, 10 + HIWORD(extent)};
    DrawOpaqueText(dc, MarqueeX, 10, box, text);
}

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            SaverWindow = window;
            RECT client;
            GetClientRect(window, &client);
            engine::SetClientSize(static_cast<std::int16_t>(client.right),
                                  static_cast<std::int16_t>(client.bottom));
            LoadProgramStrings();
            ReadSettings();
            SetTimer(window, SceneTimerId, SceneTimerPeriod, nullptr);
            engine::SeedRandom(GetCurrentTime());
            WithWindowDCIfAny(window, InitialiseScene);
            break;
        }
        case WM_TIMER:
            WithWindowDC(window, true, [](HDC dc) {
                if (TickRoutine != nullptr) TickRoutine(dc);
            });
            break;
        case WM_PAINT:
            WithWindowDC(window, true, PaintReset);
            break;
        case WM_ERASEBKGND:
            RestoreScreen(HDC{static_cast<WORD>(wParam)});
            return 1;
        case WM_CLOSE:
            KillTimer(window, SceneTimerId);
            WithWindowDCIfAny(window, [](HDC) { Shutdown(); });
            break;
        default:
            break;
    }
    return DefaultSaverProc(window, message, wParam, lParam);
}
