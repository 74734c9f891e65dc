// Whether a screenshot shows a hole the saver cut: a whole square of black pixels.
#pragma once

#include <vector>

#include "platform/host.h"

namespace xtest {

// A side x side square of black anywhere in the picture (counted with running sums, so a
// full screenshot is looked at in one pass).
inline bool HasBlackSquare(const vok::host::Picture& p, int side) {
    if (p.width < side || p.height < side) return false;
    const int w = p.width + 1;
    std::vector<int> sums(static_cast<std::size_t>(w) * (p.height + 1), 0);
    for (int y = 0; y < p.height; ++y) {
        int row = 0;
        for (int x = 0; x < p.width; ++x) {
            row += (p.pixels[static_cast<std::size_t>(y) * p.width + x] & 0xFFFFFF) == 0;
            sums[(y + 1) * w + x + 1] = sums[y * w + x + 1] + row;
        }
    }
    for (int y = side; y <= p.height; ++y) {
        for (int x = side; x <= p.width; ++x) {
            const int black = sums[y * w + x] - sums[(y - side) * w + x] - sums[y * w + x - side] +
                              sums[(y - side) * w + x - side];
            if (black == side * side) return true;
        }
    }
    return false;
}

}  // namespace xtest
