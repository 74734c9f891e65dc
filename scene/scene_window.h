// The saver window's procedure: the 100-millisecond timer and the tick state machine that
// loads the sprite sets, captures the desktop, runs the cutting scene or shows the failure.
#pragma once

#include <cstdint>

#include "platform/win16.h"

using TickProc = void (*)(HDC dc);
using CheckProc = int (*)(HDC dc);

struct LoaderStateRecord {
    std::int16_t setCount;
    std::int16_t nextSet;
    TickProc loadRoutine;
    CheckProc afterLoadCheck;
    TickProc onSuccess;
    TickProc onFailure;
    const char* caption;
    const char* failureText;
    std::int16_t loading;
    std::int16_t failureShown;
    std::int16_t failureFirstFrame;
};

constexpr UINT SceneTimerId = 200;
constexpr UINT SceneTimerPeriod = 100;

extern TickProc TickRoutine;
extern std::int16_t FirstCycle;
extern LoaderStateRecord LoaderState;
extern std::int16_t MarqueeX;

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void LoadStep(HDC dc);
int HideSaverWindow(HDC dc);
void CaptureDesktop(HDC dc);
void SceneTick(HDC dc);
void ShowFailure(HDC dc);
void RestoreScreen(HDC dc);
