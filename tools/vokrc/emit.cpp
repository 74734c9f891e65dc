#include "tools/vokrc/emit.h"

#include <cstdio>
#include <stdexcept>

namespace vokrc {

std::string EmitSource(const std::vector<std::uint8_t>& image, const std::string& function,
                       const std::string& header, const std::string& source) {
    const std::size_t split = function.rfind("::");
    if (split == std::string::npos || split == 0 || split + 2 >= function.size())
        throw std::runtime_error("--function needs a name inside a namespace, e.g. ns::Image");
    const std::string space = function.substr(0, split), name = function.substr(split + 2);

    std::string out = "// Made by vokrc from " + source + ". Do not edit.\n";
    out += "#include \"" + header + "\"\n\n#include <cstdint>\n#include <span>\n\n";
    out += "namespace {\n\nalignas(8) const std::uint8_t kImage[] = {\n";
    char cell[8];
    for (std::size_t i = 0; i < image.size(); ++i) {
        if (i % 16 == 0) out += "   ";
        std::snprintf(cell, sizeof cell, " 0x%02x,", image[i]);
        out += cell;
        if (i % 16 == 15 || i + 1 == image.size()) out += "\n";
    }
    out += "};\n\n}  // namespace\n\n";
    out += "namespace " + space + " {\n\nstd::span<const std::uint8_t> " + name +
           "() { return {kImage, sizeof kImage}; }\n\n}  // namespace " + space + "\n";
    return out;
}

}  // namespace vokrc
