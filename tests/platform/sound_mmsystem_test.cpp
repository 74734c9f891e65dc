// The sound device as the program sees it (waveOut*, sndPlaySound) and as a host hears it
// (vok::mixer::Render).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "platform/host.h"
#include "platform/sound.h"
#include "platform/win16.h"
#include "tests/support/fake_host.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

// Stands in for the program around the mixer and records what the mixer asks of it. depth is the
// number of audio locks held at the moment and returns to 0 when they are balanced, while locks
// counts those ever taken and only grows.
class SoundHost : public vok::test::BareHost {
  public:
    int AudioDevices() override { return devices; }
    void LockAudio() override {
        ++depth;
        ++locks;
    }
    void UnlockAudio() override { --depth; }
    // What the host is told of the device's need, and whether its audio lock was held then.
    void AudioActive(bool active) override { told.push_back({active, depth > 0}); }

    struct Told {
        bool active;
        bool locked;
        // Lets a test compare the whole record with a list of expected calls, order included.
        bool operator==(const Told&) const = default;
    };
    std::vector<Told> told;
    int devices = 1;
    int depth = 0;
    int locks = 0;
};

// --- WAVE images, built field by field so that each test can break one thing -----------------

void Put16(Bytes& b, unsigned v) {
    // Low byte first, as RIFF files have it: 0x1234 becomes 34 12.
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A chunk whose header claims `length` (by default its body's size), padded to even size.
Bytes Chunk(const char* tag, const Bytes& body, std::int64_t length = -1) {
    Bytes b;
    PutTag(b, tag);
    // The claimed length may differ from the real one, which is how tests build chunks that lie
    // about their size. The body is stored in full either way.
    Put32(b, length < 0 ? body.size() : static_cast<std::uint32_t>(length));
    b.insert(b.end(), body.begin(), body.end());
    // The pad byte is not counted in the length: a body of 3 bytes says 3 and takes 12 with its
    // header.
    if (body.size() % 2) b.push_back(0);
    return b;
}

struct Format {
    unsigned tag = 1;
    unsigned channels = 1;
    std::uint32_t rate = 11025;
    unsigned bits = 8;
    long blockAlign = -1;  // -1: channels * bits / 8
};

Bytes Fmt(const Format& f) {
    Bytes b;
    Put16(b, f.tag);
    Put16(b, f.channels);
    Put32(b, f.rate);
    Put32(b, f.rate * f.channels * f.bits / 8);
    // The frame size in bytes, for example 2 * 16 / 8 = 4 for 16-bit stereo.
    Put16(b, f.blockAlign < 0 ? f.channels * f.bits / 8 : f.blockAlign);
    Put16(b, f.bits);
    // The body has 16 bytes, so the chunk takes 24 with its header. Tests below use that number to
    // find places in an image.
    return Chunk("fmt ", b);
}

// RIFF/WAVE around the chunks; riffLength -1 gives the true length.
Bytes Riff(const std::vector<Bytes>& chunks, std::int64_t riffLength = -1,
           const char* form = "WAVE") {
    Bytes body;
    PutTag(body, form);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    PutTag(b, "RIFF");
    // The length covers the form tag and the chunks but not the 8 bytes of this header. A smaller
    // riffLength cuts nothing off: the bytes stay in memory behind the claimed end.
    Put32(b, riffLength < 0 ? body.size() : static_cast<std::uint32_t>(riffLength));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes Wave(const Format& f, const Bytes& data) {
    return Riff({Fmt(f), Chunk("data", data)});
}

// 8-bit samples 128 + 4k are k * 1024 in 16 bits: exact under 4x linear interpolation.
const Bytes kSteps = {128, 132, 124, 128};
// An 8-bit sample s is (s - 128) * 256 in 16 bits, so 132 gives 1024 and 124 gives -1024.
const Samples kStepsAt11025 = {0, 1024, -1024, 0};

BOOL Play(const Bytes& image, UINT flags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY) {
    // The call gets a bare pointer and no size. How far the image reaches can be learned only from
    // the lengths written inside it.
    return sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), flags);
}

Samples Render(int frames, int rate) {
    // The fill is neither silence nor an expected sample, so a frame that the mixer leaves
    // unwritten shows up.
    Samples out(frames, 0x5555);
    vok::mixer::Render(out.data(), frames, rate);
    return out;
}

Samples Concat(std::initializer_list<Samples> parts) {
    Samples all;
    for (const Samples& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class Sound : public ::testing::Test {
  protected:
    void SetUp() override { vok::host::SetHost(&host); }
    // The host is a member of the test and is destroyed after this, so it must no longer be
    // registered by then.
    void TearDown() override { vok::host::SetHost(nullptr); }
    SoundHost host;
};

// --- Devices ---------------------------------------------------------------------------------

TEST_F(Sound, DevicesAreTheHostsAndAllPlayInTheBackground) {
    // Device numbers run from 0 to the count less one. The number equal to the count is refused,
    // and with no devices that is already 0.
    for (int devices : {0, 1, 3}) {
        SCOPED_TRACE(devices);
        host.devices = devices;
        ASSERT_EQ(waveOutGetNumDevs(), devices);
        for (int d = 0; d < devices; ++d) {
            WAVEOUTCAPS caps;
            ASSERT_EQ(waveOutGetDevCaps(d, &caps, sizeof caps), MMSYSERR_NOERROR);
            // This bit marks a device that makes the caller wait while it plays.
            EXPECT_EQ(caps.dwSupport & WAVECAPS_SYNC, 0u);
            EXPECT_NE(caps.dwFormats & WAVE_FORMAT_1M08, 0u);
            EXPECT_GT(std::string(caps.szPname).size(), 0u);
        }
        WAVEOUTCAPS caps;
        EXPECT_EQ(waveOutGetDevCaps(devices, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
    }
}

TEST_F(Sound, DeviceQueriesFailWithoutAHostOnDemandAndWithoutARecord) {
    WAVEOUTCAPS caps;
    EXPECT_EQ(waveOutGetDevCaps(0, nullptr, sizeof caps), MMSYSERR_INVALPARAM);
    vok::faults::FailNth("waveOutGetDevCaps", 1);
    EXPECT_NE(waveOutGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);

    vok::host::SetHost(nullptr);
    // Without a host there is nothing to ask for devices: the count is 0 and number 0 is no
    // device.
    EXPECT_EQ(waveOutGetNumDevs(), 0);
    EXPECT_EQ(waveOutGetDevCaps(0, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
}

TEST_F(Sound, CapsCopyNoMoreThanTheSizeGiven) {
    WAVEOUTCAPS caps;
    caps.szPname[0] = 'x';
    caps.dwSupport = 0xABCD;
    // The size ends just before the name. The fields ahead of it are filled in, while the name and
    // dwSupport behind it must keep the values set above.
    ASSERT_EQ(waveOutGetDevCaps(0, &caps, offsetof(WAVEOUTCAPS, szPname)), MMSYSERR_NOERROR);
    EXPECT_NE(caps.wMid, 0);
    EXPECT_EQ(caps.szPname[0], 'x');
    EXPECT_EQ(caps.dwSupport, 0xABCDu);
}

// --- Playing images --------------------------------------------------------------------------

TEST_F(Sound, FormatsRenderTheirSamplesAtTheirOwnRate) {
    struct Case {
        const char* name;
        Format format;
        Bytes data;
        Samples expected;
    };
    // Stereo frames become the mean of both sides. The 8-bit pair 128, 192 is 0 and 16384, which
    // gives 8192, and 0, 255 is -32768 and 32512, which gives -128. In 16 bits 0x1000 and 0x3000
    // give 0x2000.
    const Case cases[] = {
        {"8-bit mono", {}, kSteps, kStepsAt11025},
        {"16-bit mono",
         {.bits = 16},
         {0x00, 0x80, 0xFF, 0x7F, 0x34, 0x12},
         {-32768, 32767, 0x1234}},
        {"8-bit stereo mixes down", {.channels = 2}, {128, 192, 0, 255}, {8192, -128}},
        {"16-bit stereo mixes down",
         {.channels = 2, .bits = 16},
         {0x00, 0x10, 0x00, 0x30},
         {0x2000}},
        {"lowest rate", {.rate = 8000}, kSteps, kStepsAt11025},
        {"highest rate", {.rate = 48000}, kSteps, kStepsAt11025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Play(Wave(c.format, c.data)));
        const int n = static_cast<int>(c.expected.size());
        // At the clip's own rate one source sample is one output frame. The three frames beyond
        // the end must be silent.
        EXPECT_EQ(Render(n + 3, c.format.rate), Concat({c.expected, Samples(3, 0)}));
        EXPECT_FALSE(vok::mixer::Playing());
    }
}

TEST_F(Sound, ResamplesLinearlyToTheHostsRateAcrossRenderCalls) {
    ASSERT_TRUE(Play(Wave({}, kSteps)));
    // Four output frames per source sample; the last one is held, then silence.
    const Samples expected = {0,     256,  512,  768,  1024, 512, 0, -512,
                              -1024, -768, -512, -256, 0,    0,   0, 0};
    // The first call stops right after the frame with 1024, between two source samples of a clip
    // played at four times its rate. The second must go on with 512, so the position has to
    // survive between calls, fractions included.
    Samples got = Render(5, 44100);
    const Samples rest = Render(13, 44100);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, Concat({expected, Samples(2, 0)}));
}

TEST_F(Sound, TheImageIsCopiedSoTheCallerMayFreeIt) {
    auto image = std::make_unique<Bytes>(Wave({}, kSteps));
    ASSERT_TRUE(Play(*image));
    // Overwriting the image before freeing it makes a mixer that still read from it play other
    // samples, even if the memory stayed accessible.
    std::fill(image->begin(), image->end(), 0);
    image.reset();
    EXPECT_EQ(Render(4, 11025), kStepsAt11025);
}

// A clip is decoded once per image, but an image written to in place (a locked resource may
// be) plays what it holds now, also when only its last sample or its header changed.
TEST_F(Sound, AnImageChangedInPlacePlaysWhatItHoldsNow) {
    Bytes image = Wave({}, kSteps);
    ASSERT_TRUE(Play(image));
    EXPECT_EQ(Render(4, 11025), kStepsAt11025);
    ASSERT_TRUE(Play(image));
    EXPECT_EQ(Render(4, 11025), kStepsAt11025);
    // The data has four bytes and no pad, so the last byte of the image is the last sample.
    image.back() = 132;  // the last sample: 0 becomes 1024
    ASSERT_TRUE(Play(image));
    EXPECT_EQ(Render(4, 11025), (Samples{0, 1024, -1024, 1024}));
    const Bytes slower = Wave({.rate = 22050}, kSteps);  // the same size: only the rate differs
    ASSERT_EQ(slower.size(), image.size());
    // The new header goes to the same address with the same size, so neither can tell the images
    // apart. The last sample becomes 128 again. At 22050 the four samples last two frames of
    // 11025, the first and the third sample: 0 and -1024.
    std::copy(slower.begin(), slower.end(), image.begin());
    ASSERT_TRUE(Play(image));
    EXPECT_EQ(Render(4, 11025), (Samples{0, -1024, 0, 0}))
        << "every second sample at half the rate";
}

TEST_F(Sound, ImagesThatBendTheRulesWithinBoundsStillPlay) {
    const Bytes odd = {1, 2, 3};
    struct Case {
        const char* name;
        Bytes image;
        Samples expected;
    };
    // In the partial frame case five bytes hold the 16-bit samples 0x0400 and 0x0800, and the
    // fifth byte is dropped. A data chunk that claims 1000 bytes plays the four that the image
    // has.
    const Case cases[] = {
        {"unknown chunks of odd length skipped with their pad",
         Riff({Chunk("LIST", odd), Fmt({}), Chunk("junk", odd), Chunk("data", kSteps)}),
         kStepsAt11025},
        {"data longer than the image is cut to it", Riff({Fmt({}), Chunk("data", kSteps, 1000)}),
         kStepsAt11025},
        {"a partial last frame is left out",
         Riff({Fmt({.bits = 16}), Chunk("data", {0x00, 0x04, 0x00, 0x08, 0x11})}),
         {1024, 2048}},
        {"trailing bytes after the last chunk", Riff({Fmt({}), Chunk("data", kSteps), {7, 7}}),
         kStepsAt11025},
        {"odd-length data", Riff({Fmt({}), Chunk("data", {192, 64, 128})}), {16384, -16384, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Play(c.image));
        // The extra frame must be silent. A pad byte taken for a sample would show here as -32768.
        EXPECT_EQ(Render(c.expected.size() + 1, 11025), Concat({c.expected, {0}}));
    }
}

TEST_F(Sound, MalformedImagesPlayNothingAndLeaveThePlayingSoundAlone) {
    const Bytes good = Wave({}, kSteps);
    const Bytes fmtOnly = Riff({Fmt({})});
    struct Case {
        const char* name;
        Bytes image;
    };
    // The two truncated images differ in where the claimed length ends: 4 + 8 + 10 is the form
    // tag, the chunk header and 10 of the 16 format bytes, while 4 + 24 is the form tag and the
    // whole format chunk. A chunk length of 0xFFFFFFF8 plus its 8 header bytes is 2^32, which is 0
    // in 32 bits, so a walk in 32 bits would stay on the same chunk for ever.
    const Case cases[] = {
        {"not RIFF",
         [&] {
             Bytes b = good;
             b[0] = 'X';
             return b;
         }()},
        {"not WAVE", Riff({Fmt({}), Chunk("data", kSteps)}, -1, "AVI ")},
        {"RIFF length too short for WAVE", Riff({}, 2)},
        {"RIFF length beyond what a sound may take",
         Riff({Fmt({}), Chunk("data", kSteps)}, 1l << 30)},
        {"truncated inside the format", Riff({Fmt({}), Chunk("data", kSteps)}, 4 + 8 + 10)},
        {"truncated before the data", Riff({Fmt({}), Chunk("data", kSteps)}, 4 + 24)},
        {"no data chunk", fmtOnly},
        {"no format chunk", Riff({Chunk("data", kSteps)})},
        {"data before format", Riff({Chunk("data", kSteps), Fmt({})})},
        {"format chunk claims more than the image", Riff({Chunk("fmt ", {1, 0, 1, 0}, 400)})},
        {"format chunk too short", Riff({Chunk("fmt ", Bytes(14, 1)), Chunk("data", kSteps)})},
        {"unknown chunk claims more than the image",
         Riff({Fmt({}), Chunk("LIST", {1, 2}, 5000), Chunk("data", kSteps)})},
        {"unknown chunk length that would wrap the walk around",
         Riff({Fmt({}), Chunk("LIST", {}, 0xFFFFFFF8), Chunk("data", kSteps)})},
        {"compressed format", Wave({.tag = 2}, kSteps)},
        {"three channels", Wave({.channels = 3}, kSteps)},
        {"no channels", Wave({.channels = 0}, kSteps)},
        {"12 bits", Wave({.bits = 12}, kSteps)},
        {"rate below 8000", Wave({.rate = 7999}, kSteps)},
        {"rate above 48000", Wave({.rate = 48001}, kSteps)},
        {"block align not the frame size", Wave({.bits = 16, .blockAlign = 4}, kSteps)},
    };
    vok::mixer::RecordStarts(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A loop of one constant sample plays on however many frames are taken. Sample 200 is (200
        // - 128) * 256 = 72 * 256, and this level must still be heard after the refused image.
        ASSERT_TRUE(Play(Wave({}, {200, 200, 200, 200}), SND_MEMORY | SND_LOOP));
        // The loop's own start was logged as well and has to go before the log can show that the
        // bad image started nothing.
        vok::mixer::ClearStarts();
        EXPECT_FALSE(Play(c.image));
        EXPECT_TRUE(vok::mixer::Starts().empty());
        EXPECT_EQ(Render(2, 11025), Samples(2, 72 * 256));
    }
}

TEST_F(Sound, LoopsUntilStoppedByANullSound) {
    ASSERT_TRUE(Play(Wave({}, kSteps), SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP));
    EXPECT_EQ(Render(10, 11025), Concat({kStepsAt11025, kStepsAt11025, {0, 1024}}));
    EXPECT_TRUE(vok::mixer::Playing());
    // Interpolation wraps from the last sample to the first.
    ASSERT_TRUE(Play(Wave({}, {128, 132}), SND_MEMORY | SND_LOOP));
    // The second half falls from 1024 back towards the 0 at the beginning of the loop. Without the
    // wrap it would stay at 1024 for four frames and then jump.
    EXPECT_EQ(Render(8, 44100), Samples({0, 256, 512, 768, 1024, 768, 512, 256}));

    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    EXPECT_FALSE(vok::mixer::Playing());
    EXPECT_EQ(Render(4, 11025), Samples(4, 0));
}

// A host keeps its device running only between these calls: a missed "false" keeps it awake for
// nothing, a missed "true" plays nothing.
TEST_F(Sound, TheHostIsToldWhenSomethingPlaysAndWhenNothingDoes) {
    using Told = SoundHost::Told;
    ASSERT_TRUE(Play(Wave({}, kSteps)));
    // The second field is false: the host is told after the audio lock has been released, not
    // while it is held.
    EXPECT_EQ(host.told, (std::vector<Told>{{true, false}}));
    Render(3, 11025);
    EXPECT_EQ(host.told.size(), 1u) << "told before the clip ran out";
    // Run out while rendering: the audio thread holds the lock then (here: the test takes it).
    host.LockAudio();
    // The first of these frames is the clip's fourth and last sample, the second finds the clip at
    // its end. The host hears of it during this call, with the lock held.
    Render(2, 11025);
    host.UnlockAudio();
    EXPECT_EQ(host.told, (std::vector<Told>{{true, false}, {false, true}}));

    host.told.clear();
    ASSERT_TRUE(Play(Wave({}, kSteps), SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP));
    Render(40, 11025);  // a loop never runs out
    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    EXPECT_EQ(host.told, (std::vector<Told>{{true, false}, {false, false}}));

    host.told.clear();
    // Sixteen zero bytes carry no RIFF tag, so the image is refused before anything starts.
    EXPECT_FALSE(Play(Bytes(16, 0)));  // nothing starts: the host is told nothing
    EXPECT_TRUE(host.told.empty());
}

TEST_F(Sound, ANewSoundReplacesThePlayingOneUnlessNoStopIsAsked) {
    const Bytes first = Wave({}, {192, 192, 192, 192});
    const Bytes second = Wave({}, kSteps);
    ASSERT_TRUE(Play(first));
    EXPECT_EQ(Render(1, 11025), Samples{16384});
    // The refusal leaves the first sound where it was: the next frame is still its 192, which is
    // 16384.
    EXPECT_FALSE(Play(second, SND_ASYNC | SND_MEMORY | SND_NODEFAULT | SND_NOSTOP));
    EXPECT_EQ(Render(1, 11025), Samples{16384});
    ASSERT_TRUE(Play(second));
    // Four frames of the new sound and then silence: the replaced sound had two samples left and
    // does not come back.
    EXPECT_EQ(Render(5, 11025), Concat({kStepsAt11025, {0}}));
    // Once the sound has ended, SND_NOSTOP no longer stands in the way.
    EXPECT_TRUE(Play(first, SND_ASYNC | SND_MEMORY | SND_NODEFAULT | SND_NOSTOP));
}

TEST_F(Sound, SyncRequestsPlayInTheBackgroundToo) {
    // A call that waited for the end of the sound would hang here, since the clip moves on only
    // when the test itself renders.
    ASSERT_TRUE(Play(Wave({}, kSteps), SND_SYNC | SND_MEMORY | SND_NODEFAULT));
    EXPECT_EQ(Render(4, 11025), kStepsAt11025);
}

TEST_F(Sound, SoundsThatCannotPlayGiveFalseAndTheDefaultUnlessItIsRefused) {
    const Bytes good = Wave({}, kSteps);
    struct Case {
        const char* name;
        int devices;
        LPCSTR sound;
        UINT flags;
        bool defaultPlays;
    };
    // Without SND_MEMORY the pointer is taken for the name of a sound, not for an image. The last
    // case does allow the default sound, but without a device that cannot play either.
    const Case cases[] = {
        {"named sound", 1, "SystemAsterisk", SND_ASYNC | SND_NODEFAULT, false},
        {"named sound, default allowed", 1, "SystemAsterisk", SND_ASYNC, true},
        {"image without SND_MEMORY", 1, reinterpret_cast<LPCSTR>(good.data()), SND_NODEFAULT,
         false},
        {"no device", 0, reinterpret_cast<LPCSTR>(good.data()), SND_MEMORY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops a default sound left from the previous case, so that Playing() below speaks of
        // this case alone.
        sndPlaySound(nullptr, 0);
        host.devices = c.devices;
        // The result is FALSE even when the default sound plays: it tells about the sound that was
        // asked for.
        EXPECT_FALSE(sndPlaySound(c.sound, c.flags));
        EXPECT_EQ(vok::mixer::Playing(), c.defaultPlays);
        const Samples out = Render(200, 11025);
        EXPECT_EQ(out == Samples(200, 0), !c.defaultPlays);
    }
}

TEST_F(Sound, AnInjectedFailurePlaysNothing) {
    vok::faults::FailNth("sndPlaySound", 1);
    EXPECT_FALSE(Play(Wave({}, kSteps)));
    EXPECT_EQ(Render(4, 11025), Samples(4, 0));
}

TEST_F(Sound, StartsAreLoggedWithTimeBytesAndFlagsWhenAsked) {
    const Bytes a = Wave({}, kSteps);
    // The samples end at byte 12 + 24 + 8 + 3 = 47, counting the RIFF header with its form tag,
    // the format chunk, the data header and three samples. The image goes on after that with a pad
    // byte and another chunk.
    const Bytes b = Riff({Fmt({}), Chunk("data", {1, 2, 3}), Chunk("LIST", {9, 9})});
    ASSERT_TRUE(Play(a));
    EXPECT_TRUE(vok::mixer::Starts().empty());  // off until asked

    vok::mixer::RecordStarts(true);
    host.now = 1200;
    ASSERT_TRUE(Play(a));
    host.now = 1500;
    ASSERT_TRUE(Play(b, SND_MEMORY | SND_LOOP));
    // A refused image is not logged, so the count below stays at two.
    EXPECT_FALSE(Play(Bytes(16, 0)));
    const auto& starts = vok::mixer::Starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].time, 1200u);
    EXPECT_EQ(starts[0].clip, a);
    EXPECT_EQ(starts[0].flags, SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
    EXPECT_EQ(starts[1].time, 1500u);
    // Up to the samples' end: the pad byte and the chunk after them are not part of the clip.
    EXPECT_EQ(starts[1].clip, Bytes(b.begin(), b.begin() + 12 + 24 + 8 + 3));
    EXPECT_EQ(starts[1].flags, SND_MEMORY | SND_LOOP);
    vok::mixer::ClearStarts();
    EXPECT_TRUE(vok::mixer::Starts().empty());
}

TEST_F(Sound, VoiceChangesHappenUnderTheHostsAudioLock) {
    ASSERT_TRUE(Play(Wave({}, kSteps)));
    ASSERT_TRUE(sndPlaySound(nullptr, 0));
    // One lock for the start and one for the stop at least. The depth of 0 shows that each was
    // released again.
    EXPECT_GE(host.locks, 2);
    EXPECT_EQ(host.depth, 0);
}

}  // namespace
