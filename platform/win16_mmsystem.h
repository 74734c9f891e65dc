// MMSYSTEM: wave output devices and sndPlaySound.
#pragma once

#include "platform/win16_types.h"

constexpr UINT SND_SYNC = 0x0000;
constexpr UINT SND_ASYNC = 0x0001;
constexpr UINT SND_NODEFAULT = 0x0002;
constexpr UINT SND_MEMORY = 0x0004;
constexpr UINT SND_LOOP = 0x0008;
constexpr UINT SND_NOSTOP = 0x0010;

constexpr DWORD WAVECAPS_PITCH = 0x0001;
constexpr DWORD WAVECAPS_PLAYBACKRATE = 0x0002;
constexpr DWORD WAVECAPS_VOLUME = 0x0004;
constexpr DWORD WAVECAPS_LRVOLUME = 0x0008;
constexpr DWORD WAVECAPS_SYNC = 0x0010;

constexpr UINT MMSYSERR_NOERROR = 0;
constexpr UINT MMSYSERR_ERROR = 1;
constexpr UINT MMSYSERR_BADDEVICEID = 2;
constexpr UINT MMSYSERR_INVALPARAM = 11;

constexpr DWORD WAVE_FORMAT_1M08 = 0x00000001;
constexpr DWORD WAVE_FORMAT_1S08 = 0x00000002;
constexpr DWORD WAVE_FORMAT_1M16 = 0x00000004;
constexpr DWORD WAVE_FORMAT_1S16 = 0x00000008;
constexpr DWORD WAVE_FORMAT_2M08 = 0x00000010;
constexpr DWORD WAVE_FORMAT_2S08 = 0x00000020;
constexpr DWORD WAVE_FORMAT_2M16 = 0x00000040;
constexpr DWORD WAVE_FORMAT_2S16 = 0x00000080;
constexpr DWORD WAVE_FORMAT_4M08 = 0x00000100;
constexpr DWORD WAVE_FORMAT_4S08 = 0x00000200;
constexpr DWORD WAVE_FORMAT_4M16 = 0x00000400;
constexpr DWORD WAVE_FORMAT_4S16 = 0x00000800;

struct WAVEOUTCAPS {
    WORD wMid = 0;
    WORD wPid = 0;
    WORD vDriverVersion = 0;
    char szPname[32] = {};
    DWORD dwFormats = 0;
    WORD wChannels = 0;
    DWORD dwSupport = 0;
};

UINT waveOutGetNumDevs();
// Devices are numbered from 0; every device can play asynchronously. Copies at most size bytes
// of the record.
UINT waveOutGetDevCaps(UINT device, WAVEOUTCAPS* caps, UINT size);
// With SND_MEMORY, sound points at a whole RIFF WAVE image in memory (PCM, 1 or 2 channels, 8 or
// 16 bits, 8000 to 48000 samples per second), copied before the call returns. A null sound stops
// what is playing. Sounds always play in the background: without SND_ASYNC the call returns at
// once as well. A new sound replaces the playing one unless SND_NOSTOP is given. There are no
// sound files: a named sound does not play. A sound that does not play gives FALSE; without
// SND_NODEFAULT the platform's default sound plays in its place.
BOOL sndPlaySound(LPCSTR sound, UINT flags);
