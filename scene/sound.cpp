// Sound effects of the blade: two clips, at most one started per tick, with a pause after each.
#include "scene/sound.h"

#include "shell/program.h"

std::int16_t WaveDeviceFlags = 0;
std::int16_t HideCursorOnPlay = 0;
std::int16_t SoundLevel = 1;
SoundClipRecord SoundClip[2];
// Both are indexes into SoundClip and ClipDelay, so a valid request is 0 or 1.
std::int16_t RequestedClip = -1;
std::int16_t SoundDelay = 0;
std::int16_t ClipDelay[2] = {2, 2};

namespace {

constexpr std::int16_t kSyncDevice = 1;
constexpr std::int16_t kAsyncDevice = 2;
constexpr std::int16_t kNoSound = 3;
constexpr std::int16_t kLoopedMode = 2;
constexpr int kCursorHides = 3;

// ShowCursor moves a display counter by one per call, and the cursor shows while the counter is
// zero or more. Three calls hide it even from a count of 2 (1, 0, -1), and the same number must
// follow with TRUE to restore the count.
void ShowCursorTimes(BOOL show) {
    for (int i = 0; i < kCursorHides; ++i) ShowCursor(show);
}

}  // namespace

// Merges the abilities of the wave devices: one synchronous and one asynchronous device give 1 | 2
// = 3. A device whose query fails adds nothing, and without devices the flags stay as they were.
std::int16_t DetectSoundDevices(std::int16_t hideCursor) {
    HideCursorOnPlay = hideCursor;
    const UINT devices = waveOutGetNumDevs();
    for (UINT device = 0; device < devices; ++device) {
        WAVEOUTCAPS capabilities;
        if (waveOutGetDevCaps(device, &capabilities, sizeof capabilities) != 0) continue;
        WaveDeviceFlags |= (capabilities.dwSupport & WAVECAPS_SYNC) ? kSyncDevice : kAsyncDevice;
    }
    return WaveDeviceFlags;
}

int LoadSoundClip(HINSTANCE module, LPCSTR name, SoundClipRecord& clip) {
    clip.resource = HGLOBAL();
    clip.data = nullptr;
    // Skips once-only clips' opposites: a clip with mode above 0 stays empty when the flags are
    // exactly 1, that is, with synchronous devices alone.
    if (WaveDeviceFlags == kSyncDevice && clip.mode > 0) return 1;
    const HRSRC found = FindResource(module, name, "WAVE");
    if (!found) return 1;
    clip.resource = LoadResource(module, found);
    if (!clip.resource) return 1;
    clip.data = LockResource(clip.resource);
    return 0;
}

void PlaySoundClip(const SoundClipRecord& clip) {
    if (!clip.data) return;
    const bool hideCursor = (HideCursorOnPlay & 1) != 0;
    if (hideCursor) ShowCursorTimes(FALSE);
    // SND_ASYNC returns while the clip still plays from memory, so clip.data must stay valid until
    // it ends or is stopped. SND_NODEFAULT gives silence instead of the system's default sound on
    // failure.
    UINT flags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY;
    if (clip.mode == kLoopedMode) flags |= SND_LOOP;
    sndPlaySound(static_cast<LPCSTR>(clip.data), flags);
    if (hideCursor) ShowCursorTimes(TRUE);
}

void SoundService() {
    if (SoundLevel == kNoSound) return;
    // With a delay of 2, a clip started in tick 0 blocks ticks 1 and 2, and tick 3 is the first
    // that can start another.
    if (SoundDelay > 0) {
        SoundDelay -= 1;
    } else if (RequestedClip >= 0 && RequestedClip < 2) {
        PlaySoundClip(SoundClip[RequestedClip]);
        SoundDelay = ClipDelay[RequestedClip];
    }
    // A request not served in its own tick is dropped, not queued.
    RequestedClip = -1;
}

void StopSound() {
    // A null name ends the sound being played, which a looped clip needs because it does not end
    // by itself.
    sndPlaySound(nullptr, 0);
    WaveDeviceFlags = 0;
}
