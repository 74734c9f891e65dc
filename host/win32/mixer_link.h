// The platform's mixer, reached from code that includes the system's headers, which the
// platform's own headers cannot sit beside (both name DWORD, HBITMAP, TRUE...).
#pragma once

#include <cstdint>

namespace vok::win32 {

bool MixerPlaying();
void MixerRender(std::int16_t* out, int frames, int sampleRate);

}  // namespace vok::win32
