// The platform's sound device: one voice that sndPlaySound starts and the host pulls PCM from.
// Hosts call Render; the MMSYSTEM calls (sound/mmsystem.cpp) start and stop the voice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win16_types.h"

namespace vok::mixer {

// A sound ready to play: mono 16-bit samples at the rate they were recorded at.
struct Clip {
    std::vector<std::int16_t> samples;
    int rate = 0;
};

// Reads a RIFF WAVE image: PCM only, 1 or 2 channels (mixed down), 8 or 16 bits,
// 8000..48000 samples per second. Every read stays inside the length the RIFF header gives;
// a data chunk longer than what is left is cut to it. On success fills clip and extent (the
// bytes from the image's start to the end of the samples) and gives true; a malformed or
// unsupported image gives false.
bool ParseWave(const void* image, Clip* clip, std::size_t* extent);

// The platform's default sound, played in place of a sound that cannot be played.
Clip DefaultSound();

// Replaces whatever plays with clip, from its first sample. A shared clip is played where it
// lies (the voice holds it until it is replaced).
void Start(Clip clip, bool loop);
void Start(std::shared_ptr<const Clip> clip, bool loop);
void Stop();
// True while a voice has samples left (a looped one always has). Playback advances only as
// the host renders.
bool Playing();

// Writes frames of mono 16-bit PCM at sampleRate: the playing voice resampled (linear) from
// its own rate, silence once it has ended or when nothing plays. Allocates nothing. A host with
// an audio thread calls it with its audio lock held (the one LockAudio takes).
void Render(std::int16_t* out, int frames, int sampleRate);

// Test hook: the sounds that started, in order. Off at start so that a long run keeps nothing.
struct StartRecord {
    DWORD time = 0;                  // the host's Now() at the start
    std::vector<std::uint8_t> clip;  // the image's bytes up to its samples' end; empty: default
    UINT flags = 0;                  // as given to sndPlaySound
};
void RecordStarts(bool on);
const std::vector<StartRecord>& Starts();
void ClearStarts();

}  // namespace vok::mixer
