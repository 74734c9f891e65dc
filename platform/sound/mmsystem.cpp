// MMSYSTEM: the wave output devices the host offers and sndPlaySound on the mixer's voice.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/faults.h"
#include "platform/host.h"
#include "platform/sound.h"
#include "platform/win16_mmsystem.h"

namespace vok::mixer {
namespace {

bool recording = false;
std::vector<StartRecord> starts;

void Log(const void* image, std::size_t extent, UINT flags) {
    if (!recording) return;
    StartRecord record;
    record.time = host::CurrentHost() ? host::CurrentHost()->Now() : 0;
    const auto* bytes = static_cast<const std::uint8_t*>(image);
    if (bytes) record.clip.assign(bytes, bytes + extent);
    record.flags = flags;
    starts.push_back(std::move(record));
}

}  // namespace

void RecordStarts(bool on) {
    recording = on;
}
const std::vector<StartRecord>& Starts() {
    return starts;
}
void ClearStarts() {
    starts.clear();
}

}  // namespace vok::mixer

namespace {

UINT DeviceCount() {
    vok::host::Host* host = vok::host::CurrentHost();
    if (!host) return 0;
    return static_cast<UINT>(std::clamp(host->AudioDevices(), 0, 0xFFFF));
}

// Every device is the same mixer: mono out, any of the formats sndPlaySound takes in.
WAVEOUTCAPS DeviceCaps() {
    WAVEOUTCAPS caps;
    caps.wMid = 1;
    caps.wPid = 1;
    caps.vDriverVersion = 0x0100;
    std::strncpy(caps.szPname, "Vok Wave Output", sizeof caps.szPname - 1);
    caps.dwFormats = 0x0FFF;  // WAVE_FORMAT_1M08 .. WAVE_FORMAT_4S16
    caps.wChannels = 1;
    caps.dwSupport = 0;  // no WAVECAPS_SYNC: plays in the background
    return caps;
}

void StartAndLog(vok::mixer::Clip clip, bool loop, const void* image, std::size_t extent,
                 UINT flags) {
    vok::mixer::Start(std::move(clip), loop);
    vok::mixer::Log(image, extent, flags);
}

}  // namespace

UINT waveOutGetNumDevs() {
    return DeviceCount();
}

UINT waveOutGetDevCaps(UINT device, WAVEOUTCAPS* caps, UINT size) {
    if (vok::faults::ShouldFail("waveOutGetDevCaps")) return MMSYSERR_ERROR;
    if (device >= DeviceCount()) return MMSYSERR_BADDEVICEID;
    if (!caps) return MMSYSERR_INVALPARAM;
    const WAVEOUTCAPS filled = DeviceCaps();
    std::memcpy(static_cast<void*>(caps), &filled, std::min<std::size_t>(size, sizeof filled));
    return MMSYSERR_NOERROR;
}

BOOL sndPlaySound(LPCSTR sound, UINT flags) {
    if (vok::faults::ShouldFail("sndPlaySound")) return FALSE;
    if (!sound) {
        vok::mixer::Stop();
        return TRUE;
    }
    if (DeviceCount() == 0) return FALSE;
    if ((flags & SND_NOSTOP) && vok::mixer::Playing()) return FALSE;

    // Named sounds would be files; there are none, so only memory images play.
    vok::mixer::Clip clip;
    std::size_t extent = 0;
    if ((flags & SND_MEMORY) && vok::mixer::ParseWave(sound, &clip, &extent)) {
        StartAndLog(std::move(clip), (flags & SND_LOOP) != 0, sound, extent, flags);
        return TRUE;
    }
    // The default sound stands in once, never looped.
    if (!(flags & SND_NODEFAULT)) StartAndLog(vok::mixer::DefaultSound(), false, nullptr, 0, flags);
    return FALSE;
}
