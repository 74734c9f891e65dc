// Inside the platform: reading and writing resource images (format in platform/module.h) and
// matching resource types and names as FindResource does. Also compiled into the vokrc tool,
// so it depends on nothing but the standard library and the platform's types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/module.h"

namespace vok::kernel {

// False when the image is not well formed; out then holds nothing.
bool ReadResourceImage(const std::uint8_t* image, std::size_t size,
                       std::vector<ResourceEntry>* out);
std::vector<std::uint8_t> WriteResourceImage(const std::vector<ResourceEntry>& entries);

// A type or name as FindResource takes it: a MAKEINTRESOURCE number, "#123", or a text
// compared ignoring letter case. A number of 0 matches nothing.
struct ResourceKey {
    WORD number = 0;
    const char* text = nullptr;  // set when the key is a text
};
ResourceKey MakeKey(LPCSTR key);
bool KeyMatches(const ResourceKey& key, WORD number, const std::string& text);
bool EntryMatches(const ResourceEntry& entry, const ResourceKey& type, const ResourceKey& name);

}  // namespace vok::kernel
