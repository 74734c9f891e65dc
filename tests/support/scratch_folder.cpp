/*
 * Gives a test a uniquely named folder that lives as long as its object, and reads and writes
 * whole files in binary. The constructor throws when no folder can be made, so an existing object
 * has one; the member functions resolve names inside it and pass them to the free functions.
 */
#include "tests/support/scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace vok::test {
namespace {

// The folder made from pattern's last six X's replaced, as mkdtemp does; Windows has none.
bool MakeUniqueFolder(std::string* pattern) {
#ifdef _WIN32
    static std::mt19937 random{std::random_device{}()};
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = pattern->size() - 6; i < pattern->size(); ++i)
            (*pattern)[i] = letters[random() % letters.size()];
        std::error_code error;
        // False also when the name is already taken, so a folder of someone else's is not adopted
        // and new letters are tried.
        if (std::filesystem::create_directory(*pattern, error)) return true;
    }
    return false;
#else
    return mkdtemp(pattern->data()) != nullptr;
#endif
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!MakeUniqueFolder(&pattern)) throw std::runtime_error("cannot make the folder " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // Taking an error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::Write(const std::string& name, std::string_view bytes) const {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path(), ignored);
    WriteFile(File(name), bytes);
}

std::string ScratchFolder::Read(const std::string& name) const {
    return ReadFile(File(name));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so that a write failing only then still shows in the stream's
    // state.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace vok::test
