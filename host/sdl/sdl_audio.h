// The sound device: SDL's audio thread pulls the platform's mixer. It is open only while a clip
// plays: an idle device still wakes its thread for every buffer of silence. Without a device (no
// sound card, no sound server) the saver plays nothing and carries on.
#pragma once

#include <SDL2/SDL_audio.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vok::sdl {

class Audio {
  public:
    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Off: the device is never asked for (the sound is off for the run).
    void Allow(bool allowed) { allowed_ = allowed; }
    // Whether there is a device to play on; looked at once, without opening it.
    bool Present();
    // A clip started (true: the device is opened and pulls) or the last one ended (false: from
    // any thread, the device is closed at the next Settle).
    void Active(bool active);
    // On the main thread: closes the device once nothing plays.
    void Settle();
    void Close();
    void Lock();
    void Unlock();

  private:
    bool Open();
    bool Up();
    void Down(bool always);
    void Join();
    void CloseBeside(SDL_AudioDeviceID device);
    void Closer();
    static void Fill(void* self, Uint8* stream, int length);

    bool allowed_ = true;
    int present_ = -1;      // -1: not looked at yet
    bool up_ = false;       // SDL's audio subsystem
    bool staysUp_ = false;  // its backend sleeps while no device is open
    bool failed_ = false;   // the device would not open: not tried again
    std::atomic<bool> idle_{false};
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    // Closing the last device, beside the program's thread; the next SDL audio call waits for
    // it. The thread lasts the run and sleeps between closes: a thread started for each clip
    // would cost more than the clip's mixing.
    std::thread closer_;
    std::mutex closing_;
    std::condition_variable changed_;
    SDL_AudioDeviceID toClose_ = 0;
    bool ending_ = false;
};

}  // namespace vok::sdl
