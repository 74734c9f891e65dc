// PNG desktop pictures: ReadPng on any bytes gives a picture or a message naming the file, and
// a picture it gives fits the screen. ReadPng takes a path, so each input is written to one
// in-memory file made at start and read back through /proc/self/fd.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/common/picture_fit.h"
#include "host/common/png_file.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

const std::string& InputPath() {
    static const std::string path = [] {
        const int fd = memfd_create("png_fuzz", MFD_CLOEXEC);
        if (fd < 0) std::abort();
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

int InputFd() {
    static const int fd = std::stoi(InputPath().substr(InputPath().rfind('/') + 1));
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = InputFd();
    Check(pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
    Check(ftruncate(fd, static_cast<off_t>(size)) == 0);

    vok::host::Picture picture;
    std::string error;
    if (!vok::common::ReadPng(InputPath(), &picture, &error)) {
        Check(error.rfind(InputPath() + ": ", 0) == 0);
        return 0;
    }
    Check(picture.width > 0 && picture.height > 0);
    Check(picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height);
    const vok::host::Picture fitted = vok::common::FitPicture(picture, 64, 48);
    Check(fitted.width == 64 && fitted.height == 48 && fitted.pixels.size() == 64 * 48);
    return 0;
}
