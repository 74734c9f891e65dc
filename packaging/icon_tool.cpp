/*
 * Checks the command line, reads the icon, scales it and hands it to the given writer. Faults
 * travel as exceptions to one handler in RunIconTool, which prints them.
 */
#include "packaging/icon_tool.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace vok::packaging {

int RunIconTool(int argc, char** argv, const std::string& name, int maxSize,
                const IconWriter& write) {
    int size = 0;
    // argc is tested first, so argv[2] is there to read; atoi gives 0 for a word without digits,
    // which is refused.
    if (argc != 4 || (size = std::atoi(argv[2])) < 1 || size > maxSize) {
        std::cerr << "usage: " << name << " ICON SIZE OUTPUT   (SIZE: 1 to " << maxSize
                  << " pixels)\n";
        return 2;
    }
    const std::string icon = argv[1], output = argv[3];
    try {
        std::ifstream in(icon, std::ios::binary);
        if (!in) throw std::runtime_error(icon + ": cannot be read");
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        RgbaPicture picture;
        try {
            picture = ReadIcon(bytes);
        } catch (const std::runtime_error& e) {
            // ReadIcon sees only bytes, so the file's name is added here.
            throw std::runtime_error(icon + ": " + e.what());
        }
        // In the output's own folder, so that the rename need not cross file systems.
        const std::string temporary = output + ".tmp";
        write(temporary, Scaled(picture, size, size));
        std::filesystem::rename(temporary, output);
    } catch (const std::exception& e) {
        std::cerr << name << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace vok::packaging
