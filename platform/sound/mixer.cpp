// The one voice of the sound device and its linear resampler. The caller's thread changes the
// voice under the host's audio lock; the host renders it, from its audio thread or its clock.
#include <cmath>
#include <utility>

#include "platform/host.h"
#include "platform/sound.h"

namespace vok::mixer {
namespace {

struct Voice {
    std::shared_ptr<const Clip> clip;
    bool loop = false;
    bool active = false;
    std::size_t whole = 0;     // the source sample at or before the next output frame
    std::int64_t frac = 0;     // how far past it, in units of 1/outRate of a source sample
    std::int64_t outRate = 0;  // the rate frac is counted in
};

Voice current;

class AudioLock {
  public:
    AudioLock() : host_(host::CurrentHost()) {
        if (host_) host_->LockAudio();
    }
    ~AudioLock() {
        if (host_) host_->UnlockAudio();
    }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

  private:
    host::Host* host_;
};

// Swaps in the new voice under the lock; the old one is freed after the lock is released.
void Replace(Voice voice) {
    const bool active = voice.active;
    {
        AudioLock lock;
        std::swap(current, voice);
    }
    if (host::Host* host = host::CurrentHost()) host->AudioActive(active);
}

void Silence(std::int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i) out[i] = 0;
}

// Moves the voice to its next output frame; false once a voice that does not loop has ended.
bool Advance(Voice& v) {
    v.frac += v.clip->rate;
    v.whole += static_cast<std::size_t>(v.frac / v.outRate);
    v.frac %= v.outRate;
    const std::size_t n = v.clip->samples.size();
    if (v.whole < n) return true;
    if (!v.loop) return false;
    v.whole %= n;
    return true;
}

std::int16_t Sample(const Voice& v) {
    const auto& s = v.clip->samples;
    const std::int64_t here = s[v.whole];
    std::int64_t next = here;
    if (v.whole + 1 < s.size())
        next = s[v.whole + 1];
    else if (v.loop)
        next = s[0];
    return static_cast<std::int16_t>(here + (next - here) * v.frac / v.outRate);
}

}  // namespace

Clip DefaultSound() {
    // A short 880 Hz tone that fades out.
    constexpr int kRate = 11025;
    constexpr int kFrames = kRate * 3 / 20;
    constexpr double kPi = 3.14159265358979323846;
    Clip clip;
    clip.rate = kRate;
    clip.samples.resize(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const double fade = 1.0 - static_cast<double>(i) / kFrames;
        clip.samples[i] =
            static_cast<std::int16_t>(8000.0 * fade * std::sin(2.0 * kPi * 880.0 * i / kRate));
    }
    return clip;
}

void Start(Clip clip, bool loop) {
    Start(std::make_shared<const Clip>(std::move(clip)), loop);
}

void Start(std::shared_ptr<const Clip> clip, bool loop) {
    Voice voice;
    voice.active = clip && !clip->samples.empty() && clip->rate > 0;
    voice.clip = std::move(clip);
    voice.loop = loop;
    Replace(std::move(voice));
}

void Stop() {
    Replace(Voice{});
}

bool Playing() {
    AudioLock lock;
    return current.active;
}

void Render(std::int16_t* out, int frames, int sampleRate) {
    if (!out || frames <= 0) return;
    Voice& v = current;
    if (!v.active || sampleRate <= 0) return Silence(out, frames);
    if (v.outRate != sampleRate) {
        // Keep the position within the source sample when the output rate changes.
        v.frac = v.outRate ? v.frac * sampleRate / v.outRate : 0;
        v.outRate = sampleRate;
    }
    for (int i = 0; i < frames; ++i) {
        out[i] = Sample(v);
        if (!Advance(v)) {
            v.active = false;
            if (host::Host* host = host::CurrentHost()) host->AudioActive(false);
            return Silence(out + i + 1, frames - i - 1);
        }
    }
}

}  // namespace vok::mixer
