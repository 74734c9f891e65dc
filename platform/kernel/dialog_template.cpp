// Dialog templates to and from their resource bytes (layout in kernel/dialog_template.h).
// Also compiled into the vokrc tool, so it depends only on the standard library.
#include "platform/kernel/dialog_template.h"

#include <cstring>
#include <initializer_list>

namespace vok::kernel {
namespace {

// A forward cursor over a byte range that checks the bytes left before it moves. A failed read can
// leave the cursor part way, as Long does when just its low word is there, so callers give up at
// the first false.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}

    bool Word(std::uint16_t* v) {
        // Comparing the distance left avoids forming a pointer beyond the end, which p_ + 2 could
        // be.
        if (end_ - p_ < 2) return false;
        *v = static_cast<std::uint16_t>(p_[0] | (p_[1] << 8));
        p_ += 2;
        return true;
    }
    bool Signed(int* v) {
        std::uint16_t w;
        if (!Word(&w)) return false;
        *v = static_cast<std::int16_t>(w);
        return true;
    }
    bool Long(DWORD* v) {
        std::uint16_t lo, hi;
        if (!Word(&lo) || !Word(&hi)) return false;
        *v = static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
        return true;
    }
    bool Text(std::string* v) {
        // The search is bounded by the bytes left, so a text without its zero fails instead of
        // running on into other memory.
        const void* zero = std::memchr(p_, 0, static_cast<std::size_t>(end_ - p_));
        if (zero == nullptr) return false;
        const auto* z = static_cast<const std::uint8_t*>(zero);
        v->assign(reinterpret_cast<const char*>(p_), static_cast<std::size_t>(z - p_));
        p_ = z + 1;
        return true;
    }
    bool AtEnd() const { return p_ == end_; }

  private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// Keeps the low 16 bits, low byte first; -1 goes out as FF FF, which Reader::Signed turns back
// into -1.
void PutWord(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void PutLong(std::vector<std::uint8_t>& out, DWORD v) {
    PutWord(out, static_cast<int>(v & 0xFFFF));
    PutWord(out, static_cast<int>(v >> 16));
}
// The text must hold no zero byte, since Reader::Text ends at the first one and would take the
// rest for the next field.
void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

bool ReadControl(Reader& r, DialogControl* c) {
    // && runs left to right, so this order is the byte order and the first short field stops the
    // rest.
    return r.Signed(&c->id) && r.Signed(&c->x) && r.Signed(&c->y) && r.Signed(&c->width) &&
           r.Signed(&c->height) && r.Long(&c->style) && r.Text(&c->className) && r.Text(&c->text);
}

bool ReadDialog(Reader& r, DialogTemplate* d) {
    std::uint16_t count = 0, points = 0;
    if (!r.Long(&d->style) || !r.Signed(&d->x) || !r.Signed(&d->y) || !r.Signed(&d->width) ||
        !r.Signed(&d->height) || !r.Word(&count) || !r.Word(&points) || !r.Text(&d->caption) ||
        !r.Text(&d->fontFace))
        return false;
    d->fontPoints = points;
    // Each control takes at least 16 bytes, so a bad count cannot make us allocate much.
    for (std::uint16_t i = 0; i < count; ++i) {
        DialogControl c;
        if (!ReadControl(r, &c)) return false;
        d->controls.push_back(std::move(c));
    }
    // Bytes left over after the last control make the whole template invalid.
    return r.AtEnd();
}

}  // namespace

bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate* out) {
    *out = DialogTemplate{};
    if (data == nullptr) return false;
    Reader r(static_cast<const std::uint8_t*>(data), size);
    // ReadDialog fills *out as it goes, so a failure half way leaves fields and controls behind
    // that have to be cleared.
    if (ReadDialog(r, out)) return true;
    *out = DialogTemplate{};
    return false;
}

// Writes the fields in the order ReadDialog takes them; a change to one has to be made in the
// other.
std::vector<std::uint8_t> EncodeDialogTemplate(const DialogTemplate& d) {
    std::vector<std::uint8_t> out;
    PutLong(out, d.style);
    for (int v : {d.x, d.y, d.width, d.height}) PutWord(out, v);
    PutWord(out, static_cast<int>(d.controls.size()));
    PutWord(out, d.fontPoints);
    PutText(out, d.caption);
    PutText(out, d.fontFace);
    for (const DialogControl& c : d.controls) {
        for (int v : {c.id, c.x, c.y, c.width, c.height}) PutWord(out, v);
        PutLong(out, c.style);
        PutText(out, c.className);
        PutText(out, c.text);
    }
    return out;
}

}  // namespace vok::kernel
