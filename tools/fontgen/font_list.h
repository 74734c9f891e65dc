// The list of fonts to generate: one font a line, in font-number order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fontgen {

struct FontSpec {
    std::string name;            // the table's name in the generated source
    std::filesystem::path file;  // TrueType file, relative paths taken from the list's folder
    int pixelsPerEm = 0;         // the size the outline is rasterised at
    int ascent = 0;              // cell rows above the baseline
    int descent = 0;             // cell rows below it
};

// Reads the list; throws std::runtime_error naming the file and line for bad input.
std::vector<FontSpec> ReadFontList(const std::filesystem::path& listFile);

}  // namespace fontgen
