// Resource images as RegisterModule takes them: the reader refuses what is not well formed, and
// what it accepts writes back to an image that reads as the same entries. The entries' data is
// then read as the loaders read it (bitmaps, icons, dialogs, WAVE clips).
#include <cstdlib>
#include <cstring>

#include "platform/kernel/charset.h"
#include "platform/kernel/dialog_template.h"
#include "platform/kernel/dib.h"
#include "platform/kernel/resource_image.h"
#include "platform/sound.h"
#include "platform/win16.h"

namespace {

using vok::kernel::ResourceEntry;

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Same(const ResourceEntry& a, const ResourceEntry& b) {
    return a.typeNumber == b.typeNumber && a.typeName == b.typeName && a.number == b.number &&
           a.name == b.name && a.data == b.data;
}

WORD Number(LPCSTR type) {
    return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(type));
}

void ReadData(const ResourceEntry& e) {
    const std::uint8_t* data = e.data.data();
    const std::size_t size = e.data.size();
    vok::kernel::DibView dib;
    if (e.typeNumber == Number(RT_BITMAP)) vok::kernel::ParseDib(data, size, false, &dib);
    if (e.typeNumber == Number(RT_ICON)) vok::kernel::ParseDib(data, size, true, &dib);
    if (e.typeNumber == Number(RT_DIALOG)) {
        vok::kernel::DialogTemplate d;
        // Every byte of a template is a field, so it encodes back to the same bytes.
        if (vok::kernel::ParseDialogTemplate(data, size, &d))
            Check(vok::kernel::EncodeDialogTemplate(d) == e.data);
    }
    // sndPlaySound trusts a clip's RIFF length, so only clips that hold what they claim.
    if (e.typeNumber == 0 && vok::kernel::CompareNoCase(e.typeName.c_str(), "WAVE") == 0 &&
        size >= 12) {
        std::uint32_t riff;
        std::memcpy(&riff, data + 4, 4);
        if (riff <= size - 8) {
            vok::mixer::Clip clip;
            std::size_t extent = 0;
            if (vok::mixer::ParseWave(data, &clip, &extent)) Check(extent <= size);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<ResourceEntry> entries;
    if (!vok::kernel::ReadResourceImage(data, size, &entries)) {
        Check(entries.empty());
        return 0;
    }
    const std::vector<std::uint8_t> image = vok::kernel::WriteResourceImage(entries);
    std::vector<ResourceEntry> again;
    Check(vok::kernel::ReadResourceImage(image.data(), image.size(), &again));
    Check(again.size() == entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Check(Same(entries[i], again[i]));
        ReadData(entries[i]);
    }
    return 0;
}
