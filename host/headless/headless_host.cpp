/*
 * Runs the platform without a display, on the virtual clock now_. WaitEvent hands out what is due,
 * or else moves the clock to the nearest of the deadline, the next scripted input and the end
 * time. Before the clock moves, AdvanceTo lets the recorder complete its frame and renders the
 * sound up to the new time. When the run ends, the outputs are finished once, and each later
 * WaitEvent gives Quit.
 */
#include "host/headless/headless_host.h"

#include <algorithm>
#include <thread>

#include "host/common/builtin_desktop.h"
#include "host/common/picture_fit.h"
#include "host/common/png_file.h"

namespace vok::headless {
namespace {

using host::kNoDeadline;
// The most frames pulled at once, and the size audioChunk_ is made with, so each piece in
// RenderAudio fits.
constexpr int kAudioChunk = 4096;
// A close request is noticed this soon while the real-time clock sleeps.
constexpr auto kSleepSlice = std::chrono::milliseconds(50);

bool Requested(const std::atomic<bool>* flag) {
    return flag != nullptr && flag->load();
}

}  // namespace

// Real time counts from construction. The speed is at least 1 because PaceTo divides by it.
HeadlessHost::HeadlessHost(HeadlessConfig config)
    : width_(config.width),
      height_(config.height),
      input_(std::move(config.input)),
      endTime_(config.endTime),
      realtime_(config.realtime),
      speed_(std::max(config.speed, 1)),
      wallStart_(std::chrono::steady_clock::now()),
      settingsFolder_(std::move(config.settingsFolder)),
      settingsWritten_(std::move(config.settingsWritten)),
      audioSource_(config.audioSource),
      audioRate_(config.audioRate),
      audioChunk_(kAudioChunk),
      closeRequested_(config.closeRequested),
      cursor_{config.width / 2, config.height / 2} {
    if (!config.desktop.pixels.empty()) {
        desktop_ = common::FitPicture(config.desktop, config.width, config.height);
        desktopGiven_ = true;
    }
}

// After DesktopPicture has handed a given picture over, this returns an empty one. RecordTo takes
// its palette from here, so it must be called before that.
host::Picture HeadlessHost::Desktop() const {
    return desktopGiven_ ? desktop_ : common::BuiltinDesktop(width_, height_);
}

bool HeadlessHost::RecordTo(const std::string& path, int keepOneIn, std::string* error) {
    return recorder_.Open(path, width_, height_, Desktop(), keepOneIn, error);
}

bool HeadlessHost::AudioTo(const std::string& path, std::string* error) {
    return audioFile_.Open(path, audioRate_, error);
}

// The first call closes the outputs and keeps the result; later calls repeat it without touching
// the files. A failure in one output does not stop the others, and their messages are joined by
// line breaks.
bool HeadlessHost::FinishOutputs(std::string* error) {
    if (!outputsError_) {
        std::string problems, problem;
        // The argument is evaluated before the body runs, so problem already holds the message of
        // the output being noted.
        const auto note = [&problems, &problem](bool ok) {
            if (ok) return;
            problems += (problems.empty() ? "" : "\n") + problem;
            problem.clear();
        };
        note(recorder_.Close(now_, shown_, &problem));
        note(audioFile_.Close(&problem));
        note(screenshotPath_.empty() || WriteScreenshot(&problem));
        outputsError_ = problems;
    }
    *error = *outputsError_;
    return outputsError_->empty();
}

bool HeadlessHost::WriteScreenshot(std::string* error) const {
    // Nothing was presented yet, so the screenshot is a black screen.
    if (shown_.pixels == nullptr) {
        return common::WritePng(
            screenshotPath_,
            host::Picture{width_, height_,
                          std::vector<std::uint32_t>(std::size_t(width_) * height_, 0)},
            error);
    }
    return common::WritePng(screenshotPath_, shown_.pixels, shown_.stride, width_, height_, error);
}

// Only the address is kept, so the pixels must stay valid while the recorder or the screenshot may
// still read them.
void HeadlessHost::Present(const std::uint32_t* pixels, int stride, const host::Rect* rects,
                           int count) {
    shown_ = {pixels, stride};
    recorder_.Changed(now_, rects, count);
}

bool HeadlessHost::PollEvent(host::Event* event) {
    // A close request is delivered once, ahead of scripted input.
    if (Requested(closeRequested_) && !closeDelivered_) {
        closeDelivered_ = true;
        *event = host::Event{};
        event->type = host::Event::Type::Close;
        return true;
    }
    // Only the next entry is looked at, so the script must be in time order. With an end time of
    // 5000, input at 4999 is delivered and input at 5000 is not.
    while (nextInput_ < input_.size() && input_[nextInput_].time <= now_ &&
           !(endTime_ && input_[nextInput_].time >= *endTime_)) {  // the run ends before it
        ScriptedEvent next = input_[nextInput_++];
        host::Event& e = next.event;
        using Position = ScriptedEvent::Position;
        // A move to where the cursor already is gets dropped, and the loop goes on to the next
        // entry.
        if (next.position == Position::MoveUnlessThere && e.x == cursor_.x && e.y == cursor_.y) {
            continue;
        }
        // The place is filled in at delivery, after the earlier entries have moved the cursor.
        if (next.position == Position::AtCursor) e.x = cursor_.x, e.y = cursor_.y;
        using Type = host::Event::Type;
        if (e.type == Type::MouseMove || e.type == Type::ButtonDown || e.type == Type::ButtonUp) {
            cursor_ = {e.x, e.y};
        }
        *event = e;
        return true;
    }
    return false;
}

bool HeadlessHost::WaitEvent(std::uint32_t deadline, host::Event* event) {
    if (ended_) {
        *event = host::Event{};
        event->type = host::Event::Type::Quit;
        return true;
    }
    if (PollEvent(event)) return true;
    // With a deadline of 900, input at 500 and the end at 700, the clock moves to 500 and the poll
    // below delivers the input.
    std::uint32_t target = deadline;
    if (nextInput_ < input_.size()) target = std::min(target, input_[nextInput_].time);
    if (endTime_) target = std::min(target, *endTime_);
    // No deadline, no input and no end time are left, so nothing could move the clock again.
    if (target == kNoDeadline) return End(RunEnd::NothingToWaitFor, event);
    AdvanceTo(target);
    if (endTime_ && now_ >= *endTime_) return End(RunEnd::TimeLimit, event);
    // The clock may have stopped short of the target for a close request, which this poll
    // delivers. Otherwise false means that the deadline came with no event.
    return PollEvent(event);
}

// The platform keeps the picture: a given one is handed over, not copied.
bool HeadlessHost::DesktopPicture(host::Picture* out) {
    if (!desktopGiven_) {
        *out = common::BuiltinDesktop(width_, height_);
        return true;
    }
    if (desktop_.pixels.empty()) return false;
    *out = std::move(desktop_);
    // A moved-from picture has no promised content. Resetting it makes the emptiness test above
    // refuse a second call.
    desktop_ = host::Picture{};
    return true;
}

void HeadlessHost::AdvanceTo(std::uint32_t time) {
    if (time <= now_) return;
    // Pacing comes first because it may shorten the step, and the recorder and the sound must get
    // the time really reached.
    if (realtime_) time = PaceTo(time);
    // Nothing has drawn since the last present: the screen still shows the frame that ends.
    recorder_.BeforeChange(time, shown_);
    RenderAudio(time);
    now_ = time;
}

// Sleeps until the wall clock reaches the virtual time (run speed times faster); a close
// request cuts the sleep short and gives the virtual time reached by then.
std::uint32_t HeadlessHost::PaceTo(std::uint32_t time) {
    using namespace std::chrono;
    // At speed 2, virtual time 3000 is due 1500 ms after the start.
    const auto due = wallStart_ + duration_cast<steady_clock::duration>(
                                      duration<double, std::milli>(double(time) / speed_));
    for (;;) {
        const auto now = steady_clock::now();
        if (now >= due) return time;
        if (Requested(closeRequested_)) {
            // At speed 2, a request 700 ms after the start gives 1400. The clamp keeps the clock
            // from going back or passing the target.
            const auto reached = duration_cast<milliseconds>(now - wallStart_).count() * speed_;
            return std::clamp<std::uint32_t>(static_cast<std::uint32_t>(reached), now_, time);
        }
        std::this_thread::sleep_for(std::min<steady_clock::duration>(due - now, kSleepSlice));
    }
}

// Pulls the sound device for the time that passed: what it played goes to the sound file.
void HeadlessHost::RenderAudio(std::uint32_t time) {
    if (audioSource_ == nullptr && !audioFile_.IsOpen()) return;
    // Counting from the start of the run keeps rounding from adding up: at 22050 Hz two steps of
    // 10 ms give 220 and then 221 frames, 441 in all. The product needs 64 bits in longer runs.
    const std::uint64_t target = std::uint64_t(time) * std::uint64_t(audioRate_) / 1000;
    while (audioFrames_ < target) {
        const int frames =
            static_cast<int>(std::min<std::uint64_t>(target - audioFrames_, kAudioChunk));
        if (audioSource_ != nullptr) {
            audioSource_(audioChunk_.data(), frames, audioRate_);
        } else {
            std::fill_n(audioChunk_.begin(), frames, std::int16_t{0});
        }
        audioFile_.Append(audioChunk_.data(), frames);
        audioFrames_ += static_cast<std::uint64_t>(frames);
    }
}

// The files show the run as it was at its end, not what the program draws as it closes.
bool HeadlessHost::End(RunEnd why, host::Event* quit) {
    // Must be set before the WaitEvent call below, which then fills in Quit instead of waiting
    // again.
    ended_ = why;
    if (onRunEnd_) onRunEnd_(why);
    std::string ignored;  // kept for the launcher, which asks again once the program returns
    FinishOutputs(&ignored);
    return WaitEvent(0, quit);
}

}  // namespace vok::headless
