#include "host/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <thread>

#include "platform/sound.h"

namespace vok::sdl {
namespace {

constexpr int kRate = 22050;
// About 46 ms a buffer, under half a frame of the saver's: each buffer wakes the audio thread,
// and here the sound server, so one half as long would double those wake-ups while a clip plays
// (measured through PulseAudio: about 38 against 28 context switches a second while cutting).
constexpr Uint16 kFrames = 1024;

}  // namespace

Audio::~Audio() {
    Close();
    if (!closer_.joinable()) return;
    {
        const std::lock_guard<std::mutex> hold(closing_);
        ending_ = true;
    }
    changed_.notify_all();
    closer_.join();
}

bool Audio::Present() {
    if (!allowed_) return false;
    if (present_ < 0) {
        Join();
        // Counting devices opens none.
        present_ = 0;
        if (Up()) {
            present_ = SDL_GetNumAudioDevices(0) != 0 ? 1 : 0;
            Down(present_ == 0);
        }
    }
    return present_ == 1;
}

// Some backends keep a thread of their own while the subsystem is up that wakes whether a device
// is open or not (ALSA's looks for new cards ten times a second): with those the subsystem goes
// with each device. Where it sleeps until the sound server has news, it stays up between clips,
// which saves connecting to the server again for each (measured: a fifth of the CPU a second
// while cutting, PulseAudio's included).
bool Audio::Up() {
    if (up_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    up_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    const std::string name = driver != nullptr ? driver : "";
    staysUp_ = name == "pulseaudio" || name == "dummy";
    return true;
}

void Audio::Down(bool always) {
    if (!up_ || (staysUp_ && !always)) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    up_ = false;
}

void Audio::Join() {
    std::unique_lock<std::mutex> hold(closing_);
    changed_.wait(hold, [this] { return toClose_ == 0; });
}

void Audio::CloseBeside(SDL_AudioDeviceID device) {
    if (!closer_.joinable()) closer_ = std::thread([this] { Closer(); });
    {
        const std::lock_guard<std::mutex> hold(closing_);
        toClose_ = device;
    }
    changed_.notify_all();
}

void Audio::Closer() {
    std::unique_lock<std::mutex> hold(closing_);
    for (;;) {
        changed_.wait(hold, [this] { return toClose_ != 0 || ending_; });
        if (toClose_ == 0) return;
        const SDL_AudioDeviceID device = toClose_;
        hold.unlock();
        SDL_CloseAudioDevice(device);
        Down(false);
        hold.lock();
        toClose_ = 0;
        changed_.notify_all();
    }
}

void Audio::Close() {
    Join();
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    Down(true);
}

bool Audio::Open() {
    if (device_ != 0) return true;
    Join();
    if (!Up()) return false;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kFrames;
    want.callback = Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        Down(true);  // not asked again
        return false;
    }
    rate_ = have.freq;
    return true;
}

void Audio::Active(bool active) {
    if (!active) {
        idle_ = true;
        return;
    }
    idle_ = false;
    if (!allowed_ || failed_ || device_ != 0) return;
    if (!Open()) {
        failed_ = true;
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

void Audio::Settle() {
    if (device_ == 0 || !idle_.exchange(false)) return;
    if (mixer::Playing()) return;
    // Closing waits for the audio thread to finish a buffer: done beside the program's thread,
    // which would otherwise miss a tick for it.
    const SDL_AudioDeviceID device = device_;
    device_ = 0;
    CloseBeside(device);
}

void Audio::Lock() {
    Join();  // a device being closed may still render: the voice is not changed under it
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

void Audio::Unlock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

// On SDL's audio thread, with the device's lock held.
void Audio::Fill(void* self, Uint8* stream, int length) {
    const Audio& audio = *static_cast<const Audio*>(self);
    vok::mixer::Render(reinterpret_cast<std::int16_t*>(stream),
                       length / static_cast<int>(sizeof(std::int16_t)), audio.rate_);
}

}  // namespace vok::sdl
