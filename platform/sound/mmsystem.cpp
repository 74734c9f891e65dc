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

void StartAndLog(std::shared_ptr<const vok::mixer::Clip> clip, bool loop, const void* image,
                 std::size_t extent, UINT flags) {
    vok::mixer::Start(std::move(clip), loop);
    vok::mixer::Log(image, extent, flags);
}

// Clips decoded from memory images, by the image's address: a program plays the same few
// resources again and again. Each keeps a copy of the bytes it was decoded from and is used
// only while the image still holds them, so an image written to, or freed and another put at
// its address, is decoded anew. The RIFF header is compared first: once it matches, the image
// claims at least the bytes the copy has, so comparing them reads no further than parsing would.
struct CachedClip {
    const void* image = nullptr;
    std::vector<std::uint8_t> bytes;  // the image up to its samples' end
    std::shared_ptr<const vok::mixer::Clip> clip;
};

constexpr std::size_t kCachedClips = 4;
CachedClip cache[kCachedClips];
std::size_t nextSlot = 0;

const CachedClip* Cached(const void* image) {
    const auto* bytes = static_cast<const std::uint8_t*>(image);
    for (const CachedClip& c : cache) {
        if (c.image != image || !c.clip) continue;
        if (std::memcmp(bytes, c.bytes.data(), 8) == 0 &&
            std::memcmp(bytes + 8, c.bytes.data() + 8, c.bytes.size() - 8) == 0)
            return &c;
    }
    return nullptr;
}

// The clip of a memory image, decoded once while the image stays as it is; null when the image
// cannot be played.
const CachedClip* Decoded(const void* image) {
    if (const CachedClip* c = Cached(image)) return c;
    vok::mixer::Clip clip;
    std::size_t extent = 0;
    if (!vok::mixer::ParseWave(image, &clip, &extent)) return nullptr;
    CachedClip& slot = cache[nextSlot];
    nextSlot = (nextSlot + 1) % kCachedClips;
    const auto* bytes = static_cast<const std::uint8_t*>(image);
    slot.image = image;
    slot.bytes.assign(bytes, bytes + extent);
    slot.clip = std::make_shared<const vok::mixer::Clip>(std::move(clip));
    return &slot;
}

const std::shared_ptr<const vok::mixer::Clip>& DefaultClip() {
    static const auto* clip = new std::shared_ptr<const vok::mixer::Clip>(
        std::make_shared<const vok::mixer::Clip>(vok::mixer::DefaultSound()));
    return *clip;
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
    if (flags & SND_MEMORY) {
        if (const CachedClip* c = Decoded(sound)) {
            StartAndLog(c->clip, (flags & SND_LOOP) != 0, sound, c->bytes.size(), flags);
            return TRUE;
        }
    }
    // The default sound stands in once, never looped.
    if (!(flags & SND_NODEFAULT)) StartAndLog(DefaultClip(), false, nullptr, 0, flags);
    return FALSE;
}
