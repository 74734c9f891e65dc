// vok_icon_words ICON SIZE OUTPUT: writes the icon file's largest image, scaled to SIZE x SIZE
// pixels, as a C++ source defining vok::x11::kWindowIcon: the words of an X window's
// _NET_WM_ICON (the width, the height, then one 0xAARRGGBB a pixel, rows top to bottom), so the
// display host carries the program's own icon. Exit code 1 on a fault, 2 for a bad command line.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "packaging/icon_tool.h"

namespace {

void WriteSource(const std::string& path, const vok::packaging::RgbaPicture& picture) {
    std::ofstream out(path, std::ios::binary);
    out << "// Made by vok_icon_words from the program's icon at build time.\n"
           "#include <cstddef>\n#include <cstdint>\n\nnamespace vok::x11 {\n\n"
           "extern const std::uint32_t kWindowIcon[];\nextern const std::size_t kWindowIconWords;\n"
           "const std::uint32_t kWindowIcon[] = {\n    "
        << picture.width << ", " << picture.height << ",";
    const std::size_t pixels = picture.rgba.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = &picture.rgba[i * 4];
        char word[16];
        std::snprintf(word, sizeof word, "0x%02X%02X%02X%02X", p[3], p[0], p[1], p[2]);
        out << (i % 6 == 0 ? "\n    " : " ") << word << ",";
    }
    out << "\n};\nconst std::size_t kWindowIconWords = " << pixels + 2
        << ";\n\n}  // namespace vok::x11\n";
    if (!out.flush()) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    return vok::packaging::RunIconTool(argc, argv, "vok_icon_words", 256, WriteSource);
}
