// vok_icon_png ICON SIZE OUTPUT: writes the icon file's largest image, scaled to SIZE x SIZE
// pixels, as a PNG for an icon theme. Exit code 1 on a fault, with a message; 2 for a bad
// command line.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "packaging/icon_png.h"

int main(int argc, char** argv) {
    int size = 0;
    if (argc != 4 || (size = std::atoi(argv[2])) < 1 || size > 1024) {
        std::cerr << "usage: vok_icon_png ICON SIZE OUTPUT   (SIZE: 1 to 1024 pixels)\n";
        return 2;
    }
    const std::string icon = argv[1], output = argv[3];
    try {
        std::ifstream in(icon, std::ios::binary);
        if (!in) throw std::runtime_error(icon + ": cannot be read");
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        vok::packaging::RgbaPicture picture;
        try {
            picture = vok::packaging::ReadIcon(bytes);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(icon + ": " + e.what());
        }
        // Written beside the target and renamed over it, so a failed run leaves no half file.
        const std::string temporary = output + ".tmp";
        vok::packaging::WritePng(temporary, vok::packaging::Scaled(picture, size, size));
        std::filesystem::rename(temporary, output);
    } catch (const std::exception& e) {
        std::cerr << "vok_icon_png: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
