// What the generator makes: files by their path relative to the source tree.
#pragma once

#include <string>
#include <vector>

#include "tools/vokgen/picture.h"

namespace vokgen {

struct GeneratedFile {
    std::string path;  // relative to the source tree, e.g. "resources/bitmaps/VOK_00.bmp"
    Bytes bytes;
};

std::vector<GeneratedFile> BladeFiles();  // the 20 bitmaps
std::vector<GeneratedFile> SoundFiles();  // the two clips
std::vector<GeneratedFile> IconFiles();   // the program's icon and the platform's stock icons

}  // namespace vokgen
