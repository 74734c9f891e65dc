/*
 * Feeds the system's wave output with 16-bit mono sound on a thread of its own. Start creates the
 * wake event and the thread, Run refills and queues each finished buffer, and Stop sets the flag,
 * wakes the thread and joins it. Between passes the thread sleeps on wake_ and, while a device is
 * open, on the device's event. The device is a local of Run, so other threads never touch it; the
 * mixer is what they share, under mutex_.
 */
#include "host/win32/wave_out.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <mmsystem.h>

#include <array>
#include <cstdint>
#include <vector>

#include "host/win32/mixer_link.h"

namespace vok::win32 {
namespace {

constexpr int kRate = 22050;
constexpr int kFrames = 1024;  // about 46 ms a buffer
// Four buffers queue about 186 ms of sound, which is how far the mixer runs ahead of the speaker.
constexpr int kBuffers = 4;

struct Device {
    HWAVEOUT out = nullptr;
    HANDLE done = nullptr;  // set by the system as buffers finish
    std::array<WAVEHDR, kBuffers> headers{};
    std::array<std::vector<std::int16_t>, kBuffers> samples;

    bool Open() {
        done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = kRate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 2;
        format.nAvgBytesPerSec = kRate * 2;
        if (done == nullptr ||
            waveOutOpen(&out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0,
                        CALLBACK_EVENT) != MMSYSERR_NOERROR) {
            // The handle is cleared so that Close frees just the event and makes no call on a
            // device that never opened.
            out = nullptr;
            Close();
            return false;
        }
        for (int i = 0; i < kBuffers; ++i) {
            samples[i].assign(kFrames, 0);
            headers[i] = WAVEHDR{};
            headers[i].lpData = reinterpret_cast<LPSTR>(samples[i].data());
            headers[i].dwBufferLength = kFrames * sizeof(std::int16_t);
            waveOutPrepareHeader(out, &headers[i], sizeof(WAVEHDR));
            headers[i].dwFlags |= WHDR_DONE;  // free to be filled
        }
        return true;
    }
    bool AllDone() const {
        for (const WAVEHDR& h : headers) {
            if ((h.dwFlags & WHDR_DONE) == 0) return false;
        }
        return true;
    }
    void Close() {
        if (out != nullptr) {
            // The reset hands every queued buffer back; a header still in the queue could not be
            // unprepared.
            waveOutReset(out);
            for (WAVEHDR& h : headers) waveOutUnprepareHeader(out, &h, sizeof(WAVEHDR));
            waveOutClose(out);
            out = nullptr;
        }
        if (done != nullptr) CloseHandle(done);
        done = nullptr;
    }
};

}  // namespace

WaveOut::~WaveOut() {
    Stop();
}

bool WaveOut::Start() {
    if (thread_.joinable()) return true;
    if (waveOutGetNumDevs() == 0) return false;
    wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (wake_ == nullptr) return false;
    // Set before the thread exists, so that a start after a stop does not end at once.
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void WaveOut::Stop() {
    if (!thread_.joinable()) return;
    stopping_ = true;
    SetEvent(wake_);
    thread_.join();
    CloseHandle(wake_);
    wake_ = nullptr;
}

void WaveOut::Wake() {
    if (wake_ != nullptr) SetEvent(wake_);
}

void WaveOut::Run() {
    Device device;
    while (!stopping_) {
        bool playing;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            playing = MixerPlaying();
        }
        // After a failed open nothing is rendered, and the thread sleeps until the next wake
        // before it tries again.
        if (playing && device.out == nullptr && !device.Open()) playing = false;
        if (device.out != nullptr) {
            for (WAVEHDR& h : device.headers) {
                if ((h.dwFlags & WHDR_DONE) == 0 || !playing) continue;
                {
                    // The lock is held for one buffer's rendering at a time, not for the device
                    // call after it.
                    std::lock_guard<std::mutex> hold(mutex_);
                    MixerRender(reinterpret_cast<std::int16_t*>(h.lpData), kFrames, kRate);
                }
                h.dwFlags &= ~WHDR_DONE;
                waveOutWrite(device.out, &h, sizeof(WAVEHDR));
            }
            // The clip has ended and what was queued has been heard: the device goes.
            if (!playing && device.AllDone()) device.Close();
        }
        // Both events reset themselves and stay set until a wait takes them, so a wake during the
        // pass above is not lost.
        HANDLE waits[2] = {static_cast<HANDLE>(wake_), device.done};
        // Idle, it sleeps until the platform says a clip started.
        WaitForMultipleObjects(device.done != nullptr ? 2 : 1, waits, FALSE, INFINITE);
    }
    device.Close();
}

}  // namespace vok::win32
