// Modules: a program's (or the platform's) resources and exported entries, registered with the
// platform before the program runs, as the platform's loader would do from the program file.
//
// Resource image format (what vokrc writes and RegisterModule reads), all values little-endian:
//
//   header   8 bytes     "VOKR", u16 version (1), u16 entry count
//   entries  20 bytes    u16 type number   (0 when the type is named, e.g. "WAVE")
//            each        u16 number        (0 when the resource has only a name)
//                        u32 type name     offset of a zero-terminated text, 0 = none
//                        u32 name          offset of a zero-terminated text, 0 = none
//                        u32 data offset   start of the resource's bytes (4-byte aligned)
//                        u32 data size
//   texts and data follow, anywhere after the entries; every offset and size lies inside the
//   image and every text ends inside it, or the image is refused as a whole.
//
// A resource may have both a number and a name: the bitmaps are numbered 1 to 20 and found by
// their names, as the platform's name table allows. Numbered types are the RT_ values. What the
// data holds, by type:
//   RT_BITMAP  the device-independent bitmap of a .bmp file without its 14-byte file header
//   RT_ICON    the 32 x 32 image of an .ico file: BITMAPINFOHEADER (height doubled), colour
//              table, colour rows, then the 1-bit transparency rows, all bottom-up
//   RT_STRING  one entry per string, numbered by the string's id: its bytes, no terminating zero
//   RT_DIALOG  a dialog template (layout in platform/kernel/dialog_template.h)
//   others     the file's bytes as they are (e.g. a whole RIFF WAVE file for type "WAVE")
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win16_types.h"

namespace vok::kernel {

// Copies the image, so the caller's bytes need not outlive the module. Gives HINSTANCE{} for an
// image that is not well formed. A size of 0 registers a module without resources (a stand-in
// for a module that only exports entries). The handle serves as HINSTANCE and HMODULE. Resource
// handles are 16-bit and not reused, so one run registers at most 65535 resources in all.
HINSTANCE RegisterModule(const std::uint8_t* image, std::size_t size);
// Releases everything made from the module: resource handles, loaded resources, icons, exports.
// Pointers from LockResource into it become invalid. False for an unknown module.
bool UnregisterModule(HINSTANCE module);

// Makes GetProcAddress(module, name) give procedure (names compared ignoring letter case). A
// later registration of the same name replaces the earlier one. False for HMODULE{} or an
// unregistered module.
bool RegisterExport(HMODULE module, const char* name, FARPROC procedure);

// One resource of an image.
struct ResourceEntry {
    WORD typeNumber = 0;   // RT_ value; 0 when the type is named
    std::string typeName;  // e.g. "WAVE"; empty when numbered
    WORD number = 0;       // 0 when the resource has only a name
    std::string name;      // empty when the resource has only a number
    std::vector<std::uint8_t> data;
};

// Builds resource images, from nothing or from an existing image, e.g. a copy of the program's
// image without "VOK_03" or with another picture for it. Types and names are given as
// FindResource takes them: MAKEINTRESOURCE numbers, texts (letter case ignored) or "#123".
class ResourceImageBuilder {
  public:
    ResourceImageBuilder() = default;

    // Replaces the builder's entries by those of image; false (and no entries) when it is not
    // well formed.
    bool Load(const std::uint8_t* image, std::size_t size);

    // False when an entry of the same type already carries that number or name.
    bool Add(ResourceEntry entry);
    // Both false when no such resource exists.
    bool Remove(LPCSTR type, LPCSTR name);
    bool Replace(LPCSTR type, LPCSTR name, std::vector<std::uint8_t> data);
    const ResourceEntry* Find(LPCSTR type, LPCSTR name) const;

    const std::vector<ResourceEntry>& Entries() const { return entries_; }
    std::vector<std::uint8_t> Build() const;

  private:
    std::vector<ResourceEntry> entries_;
};

}  // namespace vok::kernel
