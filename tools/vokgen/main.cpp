// vokgen ROOT: writes the pictures, clips and icons the resource scripts use under ROOT (the
// source tree), always the same bytes. The files are committed; run this after changing the
// generator and commit what it writes.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/vokgen/generate.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vokgen ROOT\n";
        return 2;
    }
    std::vector<vokgen::GeneratedFile> files = vokgen::BladeFiles();
    for (auto* more : {&vokgen::SoundFiles, &vokgen::IconFiles}) {
        for (auto& f : (*more)()) files.push_back(std::move(f));
    }
    for (const vokgen::GeneratedFile& f : files) {
        const std::filesystem::path path = std::filesystem::path(argv[1]) / f.path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(f.bytes.data()),
                  static_cast<std::streamsize>(f.bytes.size()));
        if (!out.flush()) {
            std::cerr << "vokgen: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    return 0;
}
