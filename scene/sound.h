// Sound effects: the wave output devices, the two clips of the blade, the one-request-per-tick
// service with its pause between clips, the user's sound level, and stopping at close.
#pragma once

#include <cstdint>

#include "platform/win16.h"

struct SoundClipRecord {
    HGLOBAL resource;            // the loaded clip resource; 0 = none
    const void* data = nullptr;  // the locked bytes, a whole WAVE file image; null = none
    std::int16_t mode = 0;       // 0 once; > 0 needs an asynchronous device; 2 looped
};

// Bit 0: a device plays only synchronously. Bit 1: a device can play asynchronously.
extern std::int16_t WaveDeviceFlags;
// Bit 0: hide the cursor while a clip is being started.
extern std::int16_t HideCursorOnPlay;
extern SoundClipRecord SoundClip[2];
// Clip requested during the current tick; -1 = none.
extern std::int16_t RequestedClip;
// Coming ticks whose requests are dropped.
extern std::int16_t SoundDelay;
// What SoundDelay becomes when clip 0 or clip 1 starts.
extern std::int16_t ClipDelay[2];

std::int16_t DetectSoundDevices(std::int16_t hideCursor);
// 0 when the clip is loaded, 1 when it stays empty.
int LoadSoundClip(HINSTANCE module, LPCSTR name, SoundClipRecord& clip);
void PlaySoundClip(const SoundClipRecord& clip);
// Once per tick of the running scene, after the frame is composed.
void SoundService();
void StopSound();
