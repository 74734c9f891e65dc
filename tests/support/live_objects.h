// The platform's live objects of every kind it counts, taken at one moment, so that a test can
// show that what a piece of code made it also released. Header only, over the accounting that
// every platform library links.
#pragma once

#include <array>
#include <ostream>

#include "platform/accounting.h"

namespace vok::test {

struct LiveObjects {
    std::array<int, static_cast<int>(accounting::Kind::Count_)> live{};

    static LiveObjects Now() {
        LiveObjects l;
        for (int k = 0; k < static_cast<int>(l.live.size()); ++k) {
            l.live[k] = accounting::Live(static_cast<accounting::Kind>(k));
        }
        return l;
    }
    int Of(accounting::Kind kind) const { return live[static_cast<int>(kind)]; }
    // DCs, bitmaps, brushes, pens, regions and fonts.
    int Gdi() const {
        using K = accounting::Kind;
        return Of(K::DC) + Of(K::Bitmap) + Of(K::Brush) + Of(K::Pen) + Of(K::Region) + Of(K::Font);
    }
    friend bool operator==(const LiveObjects&, const LiveObjects&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const LiveObjects& l) {
    for (int k = 0; k < static_cast<int>(l.live.size()); ++k) {
        out << accounting::KindName(static_cast<accounting::Kind>(k)) << " " << l.live[k] << "; ";
    }
    return out;
}

}  // namespace vok::test
