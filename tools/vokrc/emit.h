// Writes a resource image as C++ source: a byte array behind one function.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vokrc {

// function is a qualified name ("vok::resources::Image") declared in header as
// std::span<const std::uint8_t> function(); source names the script in the file's comment.
std::string EmitSource(const std::vector<std::uint8_t>& image, const std::string& function,
                       const std::string& header, const std::string& source);

}  // namespace vokrc
