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

constexpr DWORD WAVE_FORMAT_1M08 = 0x00000001;
constexpr DWORD WAVE_FORMAT_1M16 = 0x00000004;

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
UINT waveOutGetDevCaps(UINT device, WAVEOUTCAPS* caps, UINT size);
// With SND_MEMORY, sound points at a whole RIFF WAVE image in memory. A null sound stops what is
// playing.
BOOL sndPlaySound(LPCSTR sound, UINT flags);
