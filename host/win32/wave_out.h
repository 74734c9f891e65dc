// Sound through waveOut: a thread of its own feeds the device from the platform's mixer, and
// opens it only while a clip plays, so that a silent saver holds no device.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace vok::win32 {

class WaveOut {
  public:
    WaveOut() = default;
    ~WaveOut();
    WaveOut(const WaveOut&) = delete;
    WaveOut& operator=(const WaveOut&) = delete;

    // Starts the feeding thread; false when the system has no wave output device.
    bool Start();
    void Stop();
    bool Ready() const { return thread_.joinable(); }
    // The mixer's state is shared with the thread.
    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }
    // A clip started, or the last one ended: the thread opens or closes the device.
    void Wake();

  private:
    void Run();

    std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    void* wake_ = nullptr;  // an event: a clip started or ended, or the host stops
};

}  // namespace vok::win32
