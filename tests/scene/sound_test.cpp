// The blade's sound effects: devices, clip loading, the per-tick service and stopping, heard
// through the platform's log of sound starts.
#include "scene/sound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "platform/host.h"
#include "platform/module.h"
#include "platform/sound.h"
#include "resources/resource_image.h"
#include "shell/program.h"
#include "tests/support/fake_host.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Fake host whose device count a test sets and which can log the cursor's display count at each
// LockAudio call. An empty log after a play thus also shows that the device was not locked.
class SoundHost : public vok::test::BareHost {
  public:
    int AudioDevices() override { return devices; }
    void LockAudio() override {
        // The cursor's display count while the sound device is being changed.
        if (watchCursor) cursorCounts.push_back(ShowCursor(FALSE) + 1);
        // ShowCursor returns the count after its change, so the probe lowers it, adds one to get
        // the earlier value, and raises it again here. Without this step the probe itself would
        // shift the count under test.
        if (watchCursor) ShowCursor(TRUE);
    }

    int devices = 1;
    bool watchCursor = false;
    std::vector<int> cursorCounts;
};

// A whole 8-bit mono WAVE image at 11025 samples per second.
Bytes Wave(const Bytes& samples) {
    const std::uint32_t data = samples.size();
    auto put32 = [](Bytes& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
    };
    Bytes b = {'R', 'I', 'F', 'F'};
    // The size field counts what follows its own 8 bytes: 4 for WAVE, 24 for the format chunk, 8
    // for the data chunk's header and then the samples, so 4 samples give 40.
    put32(b, 36 + data);
    for (char c : std::string("WAVEfmt ")) b.push_back(c);
    put32(b, 16);
    const Bytes format = {1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0};
    b.insert(b.end(), format.begin(), format.end());
    for (char c : std::string("data")) b.push_back(c);
    put32(b, data);
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

class SceneSound : public ::testing::Test {
  protected:
    void SetUp() override {
        vok::host::SetHost(&host);
        vok::mixer::RecordStarts(true);
        SoundClip[0].data = clip0.data();
        SoundClip[1].data = clip1.data();
    }
    void TearDown() override { vok::host::SetHost(nullptr); }

    // A module holding the two clips as the program's resources hold them.
    HINSTANCE ClipModule() const {
        vok::kernel::ResourceImageBuilder builder;
        builder.Add({0, "WAVE", 1, "SOUND_00", clip0});
        builder.Add({0, "WAVE", 2, "SOUND_01", clip1});
        const Bytes image = builder.Build();
        return vok::kernel::RegisterModule(image.data(), image.size());
    }

    // One character per tick of the running scene: '0' or '1' requests that clip, '.' nothing.
    // Gives per tick the clip that started in it, '.' for none.
    std::string RunTicks(const std::string& requests) {
        // A start is recognised by the log growing during SoundService, since the log keeps
        // earlier starts too. Ticks are 100 milliseconds apart, so a start in tick 3 is logged at
        // 300. On '.' RequestedClip stays as the service left it, which would expose a request
        // that remains pending.
        std::string started;
        for (std::size_t tick = 0; tick < requests.size(); ++tick) {
            host.now = 100 * tick;
            if (requests[tick] != '.') RequestedClip = requests[tick] - '0';
            const std::size_t before = vok::mixer::Starts().size();
            SoundService();
            started += vok::mixer::Starts().size() == before ? '.' : Which(Last().clip);
        }
        return started;
    }
    const vok::mixer::StartRecord& Last() const { return vok::mixer::Starts().back(); }
    // Identifies a clip by its bytes, so clip0 and clip1 must differ; '?' makes a start with other
    // bytes fail the comparison.
    char Which(const Bytes& clip) const { return clip == clip0 ? '0' : clip == clip1 ? '1' : '?'; }

    SoundHost host;
    const Bytes clip0 = Wave({128, 200, 56, 128});
    const Bytes clip1 = Wave({128, 20, 236, 128, 128});
};

TEST_F(SceneSound, ServesOneRequestPerTickWithAPauseAfterEachStart) {
    struct Case {
        const char* name;
        std::int16_t level;
        bool clip0Empty;
        const char* requests;
        const char* started;
    };
    // In "0111" the clip started in tick 0 sets a delay of 2, so the requests in ticks 1 and 2 are
    // dropped and the one in tick 3 plays: "0..1". Of the levels tried only 3 silences the clips.
    // An empty clip costs the same delay, hence "...1".
    const Case cases[] = {
        {"first and second tick after a start dropped, third served", 1, false, "0111", "0..1"},
        {"a dropped request is not queued", 1, false, "011..0", "0....0"},
        {"the blade's four-tick rhythm loses nothing", 1, false, "0...1...1...0...1",
         "0...1...1...0...1"},
        {"no sound although the clips are loaded", 3, false, "0...1...0111", "............"},
        {"limited sound plays until the scene changes it", 2, false, "0111", "0..1"},
        {"level 0 plays like full sound", 0, false, "0111", "0..1"},
        {"level 4 plays like full sound", 4, false, "0111", "0..1"},
        {"an empty clip plays nothing but delays the next", 1, true, "0111", "...1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundLevel = c.level;
        SoundDelay = 0;
        RequestedClip = -1;
        SoundClip[0].data = c.clip0Empty ? nullptr : clip0.data();
        EXPECT_EQ(RunTicks(c.requests), c.started);
        EXPECT_EQ(SoundLevel, c.level);
    }
}

TEST_F(SceneSound, ClipsStartAtTheirTickAsMemorySoundsInTheBackground) {
    EXPECT_EQ(RunTicks("...1...0"), "...1...0");
    const auto& starts = vok::mixer::Starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].time, 300u);
    EXPECT_EQ(starts[1].time, 700u);
    EXPECT_EQ(starts[0].flags, SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
    EXPECT_TRUE(vok::mixer::Playing());
}

TEST_F(SceneSound, RequestsOutsideTheTwoClipsAreIgnored) {
    for (std::int16_t request : {2, 7, -5}) {
        SCOPED_TRACE(request);
        RequestedClip = request;
        SoundService();
        EXPECT_TRUE(vok::mixer::Starts().empty());
        // An invalid request is used up at no cost: unlike an empty clip it sets no delay, so a
        // valid request in the next tick could play at once.
        EXPECT_EQ(SoundDelay, 0);
        EXPECT_EQ(RequestedClip, -1);
    }
}

TEST_F(SceneSound, LoopedClipsAddTheLoopFlag) {
    // Flags 7 are SND_ASYNC, SND_NODEFAULT and SND_MEMORY (1 + 2 + 4); 15 adds SND_LOOP (8). Mode
    // 2 is the one that loops, mode 1 gets the same flags as mode 0.
    const struct {
        std::int16_t mode;
        UINT flags;
    } cases[] = {{0, 7}, {1, 7}, {2, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SoundClip[1].mode = c.mode;
        PlaySoundClip(SoundClip[1]);
        EXPECT_EQ(Last().flags, c.flags);
    }
}

TEST_F(SceneSound, HidingTheCursorOnPlayLeavesItsCountWhereItWas) {
    // The lowest bit of HideCursorOnPlay decides: 1 and 3 take the count down to -3 while the clip
    // is started, 0 and 2 leave it at 0.
    const struct {
        std::int16_t hide;
        int countDuringStart;
    } cases[] = {{0, 0}, {1, -3}, {2, 0}, {3, -3}};
    host.watchCursor = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hide);
        HideCursorOnPlay = c.hide;
        host.cursorCounts.clear();
        PlaySoundClip(SoundClip[0]);
        ASSERT_FALSE(host.cursorCounts.empty());
        EXPECT_EQ(host.cursorCounts.front(), c.countDuringStart);
        // Raising gives 1 and lowering gives 0 only if the play put the count back to 0; the pair
        // also leaves it at 0 for the next case.
        EXPECT_EQ(ShowCursor(TRUE), 1);
        EXPECT_EQ(ShowCursor(FALSE), 0);
    }
}

TEST_F(SceneSound, LoadsClipsFromTheModulesWaveResources) {
    const HINSTANCE module = ClipModule();
    ASSERT_TRUE(module);
    // Result 0 means success and 1 failure. Device flags of 1 alone refuse the clip with mode 1
    // but not the one with mode 0. A failed lock still returns 0, with the resource kept and the
    // data null.
    const struct {
        const char* name;
        const char* resource;
        const char* failingCall;  // nullptr: none
        std::int16_t deviceFlags;
        std::int16_t mode;
        int result;
        bool loaded;
        bool locked;
    } cases[] = {
        {"loads", "SOUND_01", nullptr, 2, 0, 0, true, true},
        {"name in any letter case", "sound_01", nullptr, 0, 0, 0, true, true},
        {"unknown name", "SOUND_02", nullptr, 2, 0, 1, false, false},
        {"FindResource fails", "SOUND_01", "FindResource", 2, 0, 1, false, false},
        {"LoadResource fails", "SOUND_01", "LoadResource", 2, 0, 1, false, false},
        {"a failed lock leaves the clip silent", "SOUND_01", "LockResource", 2, 0, 0, true, false},
        {"only synchronous devices: background clip refused", "SOUND_01", nullptr, 1, 1, 1, false,
         false},
        {"only synchronous devices: plain clip loads", "SOUND_01", nullptr, 1, 0, 0, true, true},
        {"mixed devices: background clip loads", "SOUND_01", nullptr, 3, 2, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vok::faults::Clear();
        if (c.failingCall) vok::faults::FailNth(c.failingCall, 1);
        WaveDeviceFlags = c.deviceFlags;
        // Both pointers start non-null, so a load that fails without clearing them is caught by
        // the checks below, while the mode is an input that must survive.
        SoundClipRecord clip{HGLOBAL(77), clip0.data(), c.mode};  // stale values from before
        EXPECT_EQ(LoadSoundClip(module, c.resource, clip), c.result);
        EXPECT_EQ(static_cast<bool>(clip.resource), c.loaded);
        ASSERT_EQ(clip.data != nullptr, c.locked);
        if (c.locked) {
            EXPECT_EQ(std::memcmp(clip.data, clip1.data(), clip1.size()), 0);
        }
        EXPECT_EQ(clip.mode, c.mode);
    }
}

TEST_F(SceneSound, LoadedClipsPlayTheirResourceBytes) {
    const HINSTANCE module = ClipModule();
    ASSERT_EQ(DetectSoundDevices(1), 2);
    char name[16];
    for (int i = 0; i < 2; ++i) {
        wsprintf(name, "SOUND_%02d", i);
        // Drops the pointers from SetUp, so that what RunTicks hears can come only from the loaded
        // resources.
        SoundClip[i] = {};
        ASSERT_EQ(LoadSoundClip(module, name, SoundClip[i]), 0);
    }
    EXPECT_EQ(RunTicks("1...0...1"), "1...0...1");
}

TEST_F(SceneSound, TheProgramsOwnClipsLoadAndPlayInFull) {
    const auto image = vok::resources::Image();
    const HINSTANCE module = vok::kernel::RegisterModule(image.data(), image.size());
    ASSERT_TRUE(module);
    ASSERT_EQ(DetectSoundDevices(1), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        char name[16];
        wsprintf(name, "SOUND_%02d", i);
        ASSERT_EQ(LoadSoundClip(module, name, SoundClip[i]), 0);
        RequestedClip = static_cast<std::int16_t>(i);
        // The first clip's start leaves a delay that would swallow the second clip's request.
        SoundDelay = 0;
        SoundService();
        ASSERT_EQ(vok::mixer::Starts().size(), i + 1u);
        // 44 bytes of header and 1930 samples.
        EXPECT_EQ(Last().clip.size(), 1974u);
        // 1930 samples at the clip's own rate, about 175 milliseconds.
        std::vector<std::int16_t> out(1929);
        // At the clip's own rate each output sample uses up one clip sample: 1929 leave one to
        // play, and the single sample rendered next ends it.
        vok::mixer::Render(out.data(), 1929, 11025);
        EXPECT_TRUE(vok::mixer::Playing());
        vok::mixer::Render(out.data(), 1, 11025);
        EXPECT_FALSE(vok::mixer::Playing());
    }
}

TEST_F(SceneSound, AnEmptyClipLeavesThePlayingSoundAndTheCursorAlone) {
    // A looped clip does not run out by itself, so if it stops, the empty clip stopped it.
    SoundClip[1].mode = 2;
    PlaySoundClip(SoundClip[1]);
    HideCursorOnPlay = 1;
    host.watchCursor = true;
    PlaySoundClip(SoundClipRecord{});
    EXPECT_TRUE(host.cursorCounts.empty());  // the sound device was not touched
    EXPECT_TRUE(vok::mixer::Playing());
    EXPECT_EQ(vok::mixer::Starts().size(), 1u);
}

TEST_F(SceneSound, DetectsDevicesThatAnswer) {
    // One device that answers is enough for 2: with three devices and the first query failing, the
    // other two still give it. If none answers the flags are 0.
    const struct {
        int devices;
        int failingQuery;  // 0: none
        bool allFail;
        std::int16_t flags;
    } cases[] = {
        {0, 0, false, 0},
        {1, 0, false, 2},
        {3, 1, false, 2},
        {2, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devices);
        WaveDeviceFlags = 0;
        host.devices = c.devices;
        vok::faults::Clear();
        if (c.failingQuery) vok::faults::FailNth("waveOutGetDevCaps", c.failingQuery);
        if (c.allFail) vok::faults::FailAll("waveOutGetDevCaps");
        EXPECT_EQ(DetectSoundDevices(1), c.flags);
        EXPECT_EQ(WaveDeviceFlags, c.flags);
        EXPECT_EQ(HideCursorOnPlay, 1);
        // Every device is asked once, even after a failed query or when one has already answered.
        EXPECT_EQ(vok::faults::Calls("waveOutGetDevCaps"), c.devices);
    }
}

TEST_F(SceneSound, NoDeviceStillServesAndDelaysRequests) {
    host.devices = 0;
    EXPECT_EQ(DetectSoundDevices(1), 0);
    RequestedClip = 0;
    SoundService();
    EXPECT_TRUE(vok::mixer::Starts().empty());
    // The request costs its delay of 2 without a device too, so the pacing of requests is the same
    // with and without sound.
    EXPECT_EQ(SoundDelay, 2);
}

TEST_F(SceneSound, StopSoundEndsTheClipAndForgetsTheDevices) {
    ASSERT_EQ(DetectSoundDevices(1), 2);
    SoundClip[0].mode = 2;
    PlaySoundClip(SoundClip[0]);
    ASSERT_TRUE(vok::mixer::Playing());
    StopSound();
    EXPECT_FALSE(vok::mixer::Playing());
    EXPECT_EQ(WaveDeviceFlags, 0);
    // Filled with ones so that the zeros expected below must have been written by Render.
    std::int16_t out[4] = {1, 1, 1, 1};
    vok::mixer::Render(out, 4, 11025);
    EXPECT_EQ(std::vector<std::int16_t>(out, out + 4), std::vector<std::int16_t>(4, 0));
}

}  // namespace
