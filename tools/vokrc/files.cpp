/*
 * Loads the files a resource script names and cuts them down to the bytes the resource keeps,
 * refusing layouts it does not expect. BitmapResource and IconResource both read through
 * ReadWholeFile, which turns a false from ReadFileBytes into a ScriptError with the script's line.
 * They then check the outer header, pass the bitmap inside to ParseDib, and compare its computed
 * layout with what the file states. Each size check has to stay ahead of the reads that depend on
 * it.
 */
#include "tools/vokrc/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/kernel/dib.h"
#include "platform/win16_types.h"
#include "tools/vokrc/lexer.h"

namespace vokrc {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kIconEntrySize = 16;

// Puts the value together from single bytes, lowest first, so p needs no alignment; the caller
// makes sure four bytes are there.
std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Where the colour rows start when they follow the colour table directly, as the loaders
// expect.
std::size_t PackedPixelOffset(const std::uint8_t* dib) {
    // Copied out because the bitmap may start at an unaligned place in the file buffer. The length
    // is not checked here, so both callers run ParseDib first. A 40-byte header with 16 colours
    // gives 40 + 64 = 104.
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib, sizeof h);
    return h.biSize +
           4 * static_cast<std::size_t>(vok::kernel::DibColourCount(h.biClrUsed, h.biBitCount));
}

// A name as a message shows it: bytes outside printable ASCII (a NUL, a line break) as \xNN.
std::string Printable(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            // Room for the backslash, the x, two digits and the terminator; going through unsigned
            // char keeps the number to two digits.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    return out;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* reason) {
    bytes->clear();
    // The system would take the name only up to the NUL, and open another file.
    if (path.find('\0') != std::string::npos) {
        *reason = "the name holds a NUL";
        return false;
    }
    // Not blocking, so that a pipe without a writer is refused rather than waited for.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    // Asks about the open descriptor, not the path, so the file that is checked is the one that is
    // read.
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (!ok) {
        *reason = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        *reason = "it is a folder";
        ok = false;
    } else if (!S_ISREG(st.st_mode)) {
        // A device or a pipe may never end.
        *reason = "it is not a regular file";
        ok = false;
    }
    std::uint8_t buffer[65536];
    // A refused file skips the loop. A read interrupted by a signal is tried again, a short read
    // is simply appended, and 0 marks the end.
    while (ok) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *reason = std::strerror(errno);
            ok = false;
        }
        if (n <= 0) break;
        bytes->insert(bytes->end(), buffer, buffer + n);
    }
    close(fd);
    // A failure part way through must not leave the first part of a file behind for the caller.
    if (!ok) bytes->clear();
    return ok;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const std::string& script,
                                        int line) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadFileBytes(path, &bytes, &reason))
        throw ScriptError(script, line, "cannot read \"" + Printable(path) + "\": " + reason);
    return bytes;
}

std::vector<std::uint8_t> BitmapResource(const std::string& path, const std::string& script,
                                         int line) {
    const std::vector<std::uint8_t> file = ReadWholeFile(path, script, line);
    // Throws every time, so the code after each check can rely on the check having held.
    auto fail = [&](const std::string& why) {
        throw ScriptError(script, line, "'" + path + "' " + why);
    };
    // The size is tested first, so an empty file is refused before its first bytes are looked at
    // and the subtraction below cannot wrap.
    if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M')
        fail("is not a bitmap file");
    const std::uint8_t* dib = file.data() + kFileHeaderSize;
    const std::size_t size = file.size() - kFileHeaderSize;
    vok::kernel::DibView view;
    if (!vok::kernel::ParseDib(dib, size, false, &view))
        fail("is not a whole uncompressed bitmap of 1, 4, 8, 24 or 32 bits");
    // The pixel offset at byte 10 is dropped with the file header, so the rows must be findable
    // from the bitmap alone. With a 40-byte header and 16 colours it has to be 14 + 104 = 118.
    if (Read32(file.data() + 10) != kFileHeaderSize + PackedPixelOffset(dib))
        fail("does not start its pixels right after its colour table");
    return std::vector<std::uint8_t>(file.begin() + kFileHeaderSize, file.end());
}

std::vector<std::uint8_t> IconResource(const std::string& path, const std::string& script,
                                       int line) {
    const std::vector<std::uint8_t> file = ReadWholeFile(path, script, line);
    auto fail = [&](const std::string& why) {
        throw ScriptError(script, line, "'" + path + "' " + why);
    };
    if (file.size() < kIconDirSize || Read16(file.data()) != 0 || Read16(file.data() + 2) != 1)
        fail("is not an icon file");
    const std::size_t count = Read16(file.data() + 4);
    // The whole directory must be present before an entry is read: three images need 6 + 48 = 54
    // bytes.
    if (file.size() < kIconDirSize + count * kIconEntrySize) fail("is cut short");
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = file.data() + kIconDirSize + i * kIconEntrySize;
        // The first 32 x 32 entry decides: if its image is bad the file is refused, and later
        // entries are not tried.
        if (e[0] != 32 || e[1] != 32) continue;
        const std::size_t size = Read32(e + 8), offset = Read32(e + 12);
        // Comparing size with what is left after offset avoids a sum that could overflow.
        if (offset > file.size() || size > file.size() - offset) fail("is cut short");
        vok::kernel::DibView view;
        if (!vok::kernel::ParseDib(file.data() + offset, size, true, &view) || view.width != 32 ||
            view.height != 32)
            fail("holds no readable 32 x 32 image");
        // Header, colour table, colour rows and mask rows must fill the entry exactly: 104 + (16 +
        // 4) * 32 = 744 for 16 colours.
        if (PackedPixelOffset(file.data() + offset) + (view.stride + view.maskStride) * 32 != size)
            fail("has an image whose size does not match its header");
        return std::vector<std::uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(offset),
                                         file.begin() + static_cast<std::ptrdiff_t>(offset + size));
    }
    // Also reached when the directory lists no images; the return after it is never executed.
    fail("has no 32 x 32 image");
    return {};
}

}  // namespace vokrc
