// Locks on files, shared among processes: held while the lock file is open and locked, let go
// when it is closed (or the process ends).
#pragma once

#include <cstdint>
#include <string>

namespace vok::os {

class FileLock {
  public:
    enum class Mode { Shared, Exclusive };
    enum class Attempt { Taken, Busy, Failed };

    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    ~FileLock();

    // Opens the lock file, making it (readable and writable by this user alone) when it is
    // missing; a link in its place is refused. error, when given, gets the system's reason.
    bool Open(const std::string& path, std::string* error);
    // Waits until the lock is held in mode; a lock held in the other mode changes to it.
    bool Lock(Mode mode, std::string* error);
    // Takes the lock exclusively unless another holder has it (Busy); does not wait.
    Attempt TryLockExclusive(std::string* error);
    // Lets go of the lock and the file.
    void Close();
    bool IsOpen() const { return handle_ >= 0; }

  private:
    std::intptr_t handle_ = -1;  // the system's handle of the open file
};

}  // namespace vok::os
