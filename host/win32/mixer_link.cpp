/*
 * Forwards to the platform's mixer without locking; WaveOut holds its mutex around both calls.
 */
#include "host/win32/mixer_link.h"

#include "platform/sound.h"

namespace vok::win32 {

bool MixerPlaying() {
    return mixer::Playing();
}

void MixerRender(std::int16_t* out, int frames, int sampleRate) {
    mixer::Render(out, frames, sampleRate);
}

}  // namespace vok::win32
