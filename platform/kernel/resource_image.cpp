/*
 * Converts between the byte image of a module's resources and a list of entries, and decides which
 * entry a type and name select. Reading checks the header and the table's bounds first, then each
 * entry, and gives up the whole list at the first bad one. Writing reserves the fixed-size table,
 * appends texts and data behind it and fills in their offsets as they become known. Look-ups turn
 * the caller's type and name into keys once and walk the entries in order, so the first match
 * wins. The builder edits such a list and leaves both conversions to the same two functions.
 */
#include "platform/kernel/resource_image.h"

#include <cstring>

#include "platform/kernel/charset.h"

namespace vok::kernel {
namespace {

constexpr char kMagic[4] = {'V', 'O', 'K', 'R'};
constexpr WORD kVersion = 1;
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kEntrySize = 20;

// Combining single bytes gives the little-endian value on any host and lets p be unaligned. Bounds
// are the caller's business.
WORD Read16(const std::uint8_t* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
DWORD Read32(const std::uint8_t* p) {
    // Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 as an
    // int would reach the sign bit.
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}
// Overwrites bytes that out already holds and never grows it, so at must lie in the table reserved
// beforehand.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, WORD v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& out, std::size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A text at offset (0 = none); false when it does not end inside the image.
bool ReadText(const std::uint8_t* image, std::size_t size, DWORD offset, std::string* out) {
    out->clear();
    // The magic stands at offset 0, so no text can start there and 0 is free to mean none.
    if (offset == 0) return true;
    if (offset >= size) return false;
    const void* end = std::memchr(image + offset, 0, size - offset);
    if (end == nullptr) return false;
    out->assign(reinterpret_cast<const char*>(image + offset),
                static_cast<const std::uint8_t*>(end) - (image + offset));
    return true;
}

bool ReadEntry(const std::uint8_t* image, std::size_t size, const std::uint8_t* p,
               ResourceEntry* e) {
    e->typeNumber = Read16(p);
    e->number = Read16(p + 2);
    const DWORD dataOffset = Read32(p + 12);
    const DWORD dataSize = Read32(p + 16);
    if (!ReadText(image, size, Read32(p + 4), &e->typeName)) return false;
    if (!ReadText(image, size, Read32(p + 8), &e->name)) return false;
    // Zero numbers and empty texts match no key, so an entry lacking both for its type or its name
    // could never be found.
    if (e->typeNumber == 0 && e->typeName.empty()) return false;
    if (e->number == 0 && e->name.empty()) return false;
    // The offset is checked first, so the subtraction cannot wrap as a 32-bit sum could. With an
    // image of 100 bytes, offset 90 and size 20, 20 exceeds the 10 left and the entry is refused.
    if (dataOffset > size || dataSize > size - dataOffset) return false;
    e->data.assign(image + dataOffset, image + dataOffset + dataSize);
    return true;
}

// Returns where the text starts, or 0 for an empty one, which ReadText takes as none.
std::size_t AppendText(std::vector<std::uint8_t>& out, const std::string& text) {
    if (text.empty()) return 0;
    const std::size_t at = out.size();
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return at;
}

// False for an empty text, so a lone "#" stays a text key in MakeKey.
bool IsDecimal(const char* text) {
    if (*text == 0) return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9') return false;
    return true;
}

// One shared identifier is enough: number 3 named "A" clashes with number 7 named "a". Absent
// numbers and texts never count as equal.
bool SameKey(WORD numberA, const std::string& textA, WORD numberB, const std::string& textB) {
    if (numberA != 0 && numberA == numberB) return true;
    return !textA.empty() && !textB.empty() && CompareNoCase(textA.c_str(), textB.c_str()) == 0;
}

}  // namespace

bool ReadResourceImage(const std::uint8_t* image, std::size_t size,
                       std::vector<ResourceEntry>* out) {
    out->clear();
    if (image == nullptr || size < kHeaderSize) return false;
    if (std::memcmp(image, kMagic, 4) != 0 || Read16(image + 4) != kVersion) return false;
    const std::size_t count = Read16(image + 6);
    // Checked before the resize, so the count cannot ask for more entries than the bytes can hold:
    // 48 bytes leave room for (48 - 8) / 20 = 2, and a count of 3 is refused.
    if (count > (size - kHeaderSize) / kEntrySize) return false;
    out->resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!ReadEntry(image, size, image + kHeaderSize + i * kEntrySize, &(*out)[i])) {
            out->clear();
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> WriteResourceImage(const std::vector<ResourceEntry>& entries) {
    const std::size_t count = entries.size();
    std::vector<std::uint8_t> out(kHeaderSize + kEntrySize * count, 0);
    std::memcpy(out.data(), kMagic, 4);
    Put16(out, 4, kVersion);
    Put16(out, 6, static_cast<WORD>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const ResourceEntry& e = entries[i];
        // Kept as an index, not a pointer, since appending below may move out's storage.
        const std::size_t at = kHeaderSize + kEntrySize * i;
        Put16(out, at, e.typeNumber);
        Put16(out, at + 2, e.number);
        Put32(out, at + 4, static_cast<DWORD>(AppendText(out, e.typeName)));
        Put32(out, at + 8, static_cast<DWORD>(AppendText(out, e.name)));
        while (out.size() % 4 != 0) out.push_back(0);
        // Read after the texts and the padding and before the insert, when the end of out is
        // exactly where the data will start.
        Put32(out, at + 12, static_cast<DWORD>(out.size()));
        Put32(out, at + 16, static_cast<DWORD>(e.data.size()));
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    return out;
}

ResourceKey MakeKey(LPCSTR key) {
    ResourceKey k;
    // Must come before key is read as a text, since a number in pointer form is no address.
    if (IS_INTRESOURCE(key)) {
        k.number = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(key));
        return k;
    }
    if (key[0] == '#' && IsDecimal(key + 1)) {
        unsigned long value = 0;
        // Stops once the value passes 65535, so a long run of digits cannot overflow. "#12" gives
        // 12; "#70000" ends at 70000, becomes number 0 and matches nothing.
        for (const char* p = key + 1; *p && value <= 0xFFFF; ++p) value = value * 10 + (*p - '0');
        k.number = value <= 0xFFFF ? static_cast<WORD>(value) : 0;
        return k;
    }
    // The key borrows the caller's text, which must outlive it.
    k.text = key;
    return k;
}

// A text key looks only at the name and a number key only at the number, so an entry with both is
// found either way.
bool KeyMatches(const ResourceKey& key, WORD number, const std::string& text) {
    if (key.text != nullptr) return !text.empty() && CompareNoCase(key.text, text.c_str()) == 0;
    return key.number != 0 && key.number == number;
}

bool EntryMatches(const ResourceEntry& entry, const ResourceKey& type, const ResourceKey& name) {
    return KeyMatches(type, entry.typeNumber, entry.typeName) &&
           KeyMatches(name, entry.number, entry.name);
}

// ---------------------------------------------------------------------------------------------

bool ResourceImageBuilder::Load(const std::uint8_t* image, std::size_t size) {
    return ReadResourceImage(image, size, &entries_);
}

bool ResourceImageBuilder::Add(ResourceEntry entry) {
    if (entries_.size() >= 0xFFFF) return false;  // the image counts entries in 16 bits
    if (entry.typeNumber == 0 && entry.typeName.empty()) return false;
    if (entry.number == 0 && entry.name.empty()) return false;
    for (const ResourceEntry& e : entries_) {
        if (!SameKey(e.typeNumber, e.typeName, entry.typeNumber, entry.typeName)) continue;
        if (SameKey(e.number, e.name, entry.number, entry.name)) return false;
    }
    entries_.push_back(std::move(entry));
    return true;
}

bool ResourceImageBuilder::Remove(LPCSTR type, LPCSTR name) {
    const ResourceKey t = MakeKey(type), n = MakeKey(name);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (EntryMatches(*it, t, n)) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

bool ResourceImageBuilder::Replace(LPCSTR type, LPCSTR name, std::vector<std::uint8_t> data) {
    const ResourceKey t = MakeKey(type), n = MakeKey(name);
    for (ResourceEntry& e : entries_) {
        if (EntryMatches(e, t, n)) {
            e.data = std::move(data);
            return true;
        }
    }
    return false;
}

// The pointer leads into entries_, so a later Add, Remove or Load may invalidate it.
const ResourceEntry* ResourceImageBuilder::Find(LPCSTR type, LPCSTR name) const {
    const ResourceKey t = MakeKey(type), n = MakeKey(name);
    for (const ResourceEntry& e : entries_)
        if (EntryMatches(e, t, n)) return &e;
    return nullptr;
}

std::vector<std::uint8_t> ResourceImageBuilder::Build() const {
    return WriteResourceImage(entries_);
}

}  // namespace vok::kernel
