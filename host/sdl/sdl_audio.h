// The sound device: SDL's audio thread pulls the platform's mixer. Without a device (no sound
// card, no sound server) the saver plays nothing and carries on.
#pragma once

#include <SDL2/SDL_audio.h>

namespace vok::sdl {

class Audio {
  public:
    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the default device and starts pulling; false when there is none.
    bool Open();
    void Close();
    bool Ready() const { return device_ != 0; }
    void Lock();
    void Unlock();

  private:
    static void Fill(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
};

}  // namespace vok::sdl
