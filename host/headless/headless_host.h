// The headless host: a virtual screen, a virtual clock that jumps to the next due time or
// scripted input, scripted input events, and files of what was shown and played. Every run with
// the same inputs is the same, and gives the same files byte for byte.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/gif_recorder.h"
#include "host/headless/input_script.h"
#include "host/headless/wav_writer.h"
#include "platform/host.h"

namespace vok::headless {

// The platform's mixer, or a stand-in in tests: mono 16-bit PCM at sampleRate.
using AudioSource = void (*)(std::int16_t* out, int frames, int sampleRate);

struct HeadlessConfig {
    int width = 640;
    int height = 480;
    host::Picture desktop;  // fitted to the screen; empty: the built-in desktop
    std::vector<ScriptedEvent> input;
    std::optional<std::uint32_t> endTime;  // ms of virtual time at which the run ends
    bool realtime = false;                 // pace the virtual clock to the wall clock
    int speed = 1;  // with realtime: the virtual clock runs this many times faster
    std::string settingsFolder;
    AudioSource audioSource = nullptr;
    int audioRate = 11025;
    // Set (from a signal handler) when the host is asked to end the program.
    const std::atomic<bool>* closeRequested = nullptr;
    // Told of every write of the settings file: its path and whether it worked.
    std::function<void(const std::string& path, bool ok)> settingsWritten;
};

enum class RunEnd {
    TimeLimit,         // the clock reached the end time
    NothingToWaitFor,  // the program waits with no deadline and no scripted input is left
};

class HeadlessHost : public host::Host {
  public:
    explicit HeadlessHost(HeadlessConfig config);

    // Outputs, opened before the run so that a bad path shows at once.
    bool RecordTo(const std::string& path, int keepOneIn, std::string* error);
    bool AudioTo(const std::string& path, std::string* error);
    // At the end of the run, the screen as a PNG.
    void ScreenshotTo(const std::string& path) { screenshotPath_ = path; }
    // Told while the program waits and the run must end there. The host then writes the
    // outputs as they are at that moment and gives the program a Quit event at every wait
    // from then on, so that its message loops end and the platform can stop in order; the
    // clock stays.
    void OnRunEnd(std::function<void(RunEnd)> handler) { onRunEnd_ = std::move(handler); }
    // How the host ended the run; none while it has not (the program ended it).
    std::optional<RunEnd> Ended() const { return ended_; }
    // Ends the recording and the sound file and writes the screenshot, at the current time;
    // once: after the run's end it gives what the end wrote. False with every problem, a line
    // each.
    bool FinishOutputs(std::string* error);

    host::Point Cursor() const { return cursor_; }

    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void Present(const std::uint32_t* pixels, int stride, const host::Rect* rects,
                 int count) override;
    std::uint32_t Now() override { return now_; }
    bool PollEvent(host::Event* event) override;
    bool WaitEvent(std::uint32_t deadline, host::Event* event) override;
    bool DesktopPicture(host::Picture* out) override;
    std::string SettingsFolder() override { return settingsFolder_; }
    void SettingsWritten(const std::string& path, bool ok) override {
        if (settingsWritten_) settingsWritten_(path, ok);
    }
    void WarpCursor(int x, int y) override { cursor_ = {x, y}; }
    int AudioDevices() override { return 1; }

  private:
    host::Picture Desktop() const;
    bool WriteScreenshot(std::string* error) const;
    void AdvanceTo(std::uint32_t time);
    std::uint32_t PaceTo(std::uint32_t time);
    void RenderAudio(std::uint32_t time);
    bool End(RunEnd why, host::Event* quit);

    // No copy of the screen: the platform's own, as last presented, is what the files show.
    int width_ = 0;
    int height_ = 0;
    ScreenView shown_;
    // A given desktop picture, fitted, until the platform takes it (asked again, the host has
    // none); the built-in one is drawn whenever it is asked for.
    host::Picture desktop_;
    bool desktopGiven_ = false;
    std::vector<ScriptedEvent> input_;
    std::size_t nextInput_ = 0;
    std::optional<std::uint32_t> endTime_;
    bool realtime_ = false;
    int speed_ = 1;
    std::chrono::steady_clock::time_point wallStart_;
    std::string settingsFolder_;
    std::function<void(const std::string&, bool)> settingsWritten_;
    AudioSource audioSource_ = nullptr;
    int audioRate_ = 11025;
    std::uint64_t audioFrames_ = 0;  // rendered so far
    std::vector<std::int16_t> audioChunk_;
    const std::atomic<bool>* closeRequested_ = nullptr;
    bool closeDelivered_ = false;

    std::uint32_t now_ = 0;
    host::Point cursor_;
    std::optional<RunEnd> ended_;
    std::function<void(RunEnd)> onRunEnd_;

    GifRecorder recorder_;
    WavWriter audioFile_;
    std::string screenshotPath_;
    std::optional<std::string> outputsError_;  // set once the outputs are written: empty if fine
};

}  // namespace vok::headless
