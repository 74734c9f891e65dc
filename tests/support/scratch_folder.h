// A folder of its own for one test, and whole-file reads and writes for the files tests make.
#pragma once

#include <string>
#include <string_view>

namespace vok::test {

// A fresh folder under the temporary folder ($TMPDIR or /tmp), mode 0700, removed with all it
// holds when this goes, so a test leaves no file behind whatever it asserts.
class ScratchFolder {
  public:
    // prefix: the start of the folder's name, telling whose folder a leftover one was.
    explicit ScratchFolder(const std::string& prefix = "vok-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file byte for byte, making the folders on its way.
    void Write(const std::string& name, std::string_view bytes) const;
    // The file's bytes; empty when there is none.
    std::string Read(const std::string& name) const;

  private:
    std::string path_;
};

// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Replaces the file with these bytes; false when it cannot be written.
bool WriteFile(const std::string& path, std::string_view bytes);

}  // namespace vok::test
