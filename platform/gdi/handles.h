// A table of 16-bit handles. Values are handed out in rising order and wrap around, so a freed
// value comes back only after the rest of the range was used: a stale handle fails to resolve
// for a long while instead of finding a newer object. Lookups index an array. Items given back
// are kept (up to kSpares) for the next ones made, so that a handle made and freed every frame
// costs no allocation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vok::gdi {

template <class T>
class HandleTable {
  public:
    // Values first..0xFFFF are handed out; those below first are reserved for the caller.
    explicit HandleTable(std::uint16_t first) : first_(first), next_(first) {
        spares_.reserve(kSpares);
    }

    // An item to fill and Add: a kept one (the caller resets what it must) or a new one.
    std::unique_ptr<T> Spare() {
        if (spares_.empty()) return std::make_unique<T>();
        std::unique_ptr<T> item = std::move(spares_.back());
        spares_.pop_back();
        return item;
    }
    // Keeps a removed item for Spare.
    void Recycle(std::unique_ptr<T> item) {
        if (item && spares_.size() < kSpares) spares_.push_back(std::move(item));
    }

    T* Find(std::uint16_t h) const { return h < slots_.size() ? slots_[h].get() : nullptr; }

    // 0 when every value is in use.
    std::uint16_t Add(std::unique_ptr<T> item) {
        if (slots_.empty()) slots_.resize(0x10000);
        for (int tries = 0; tries <= 0xFFFF - first_; ++tries) {
            const std::uint16_t h = next_;
            next_ = next_ == 0xFFFF ? first_ : static_cast<std::uint16_t>(next_ + 1);
            if (!slots_[h]) {
                slots_[h] = std::move(item);
                return h;
            }
        }
        return 0;
    }

    // Puts an item at a reserved value (below first).
    void Place(std::uint16_t h, std::unique_ptr<T> item) {
        if (slots_.empty()) slots_.resize(0x10000);
        slots_[h] = std::move(item);
    }

    std::unique_ptr<T> Remove(std::uint16_t h) {
        if (h >= slots_.size()) return nullptr;
        return std::move(slots_[h]);
    }

  private:
    static constexpr std::size_t kSpares = 64;
    std::vector<std::unique_ptr<T>> slots_;
    std::vector<std::unique_ptr<T>> spares_;
    std::uint16_t first_;
    std::uint16_t next_;
};

}  // namespace vok::gdi
