/*
 * Keeps a picture in one of two forms, colour runs or whole pixels, and paints screen rows from
 * whichever is held. Set empties the object, checks the picture and lets MakeRuns choose the form;
 * PaintRow then reads it. Release drops only whole pixels, so a picture held as runs survives it.
 */
#include "platform/user/desktop_picture.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vok::user {

void DesktopPicture::Set(host::Picture picture) {
    *this = DesktopPicture{};
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() <
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        return;
    }
    width_ = picture.width;
    height_ = picture.height;
    picture_ = std::move(picture);
    // MakeRuns reads picture_, so the pixels can go only after it succeeds; on failure they stay
    // as the only form.
    if (MakeRuns()) picture_ = host::Picture{};
}

void DesktopPicture::Release() {
    if (!Whole()) return;
    picture_ = host::Picture{};
    width_ = height_ = 0;
}

bool DesktopPicture::MakeRuns() {
    // With 8-byte runs this is one run per 16 pixels: 640 by 480 allows 19200.
    const std::size_t budget =
        static_cast<std::size_t>(width_) * height_ * sizeof(std::uint32_t) / 8 / sizeof(Run);
    std::vector<Run> runs;
    std::vector<RowRuns> rows(static_cast<std::size_t>(height_));
    bool fits = true;
    for (int y = 0; y < height_ && fits; ++y) {
        const std::uint32_t* p = &picture_.pixels[static_cast<std::size_t>(y) * width_];
        // A repeated row adds no runs, so it costs nothing against the budget.
        if (y > 0 && std::memcmp(p, p - width_, sizeof(std::uint32_t) * width_) == 0) {
            rows[y] = rows[y - 1];
            continue;
        }
        rows[y].first = static_cast<std::uint32_t>(runs.size());
        for (int x = 0; x < width_;) {
            int end = x + 1;
            while (end < width_ && p[end] == p[x]) ++end;
            runs.push_back(Run{end, p[x]});
            x = end;
        }
        rows[y].count = static_cast<std::uint32_t>(runs.size()) - rows[y].first;
        fits = runs.size() <= budget;
    }
    if (!fits) return false;
    runs.shrink_to_fit();
    runs_ = std::move(runs);
    rows_ = std::move(rows);
    return true;
}

// Needs x0 <= x1, and row must reach x1.
void DesktopPicture::PaintRow(int y, int x0, int x1, std::uint32_t* row,
                              std::uint32_t background) const {
    // The columns the picture covers; without pixels or runs (let go) it covers none.
    const int inside = y >= 0 && y < height_ ? std::clamp(width_, x0, x1) : x0;
    if (inside > x0 && Whole()) {
        const std::uint32_t* from = &picture_.pixels[static_cast<std::size_t>(y) * width_];
        std::copy(from + x0, from + inside, row + x0);
    } else if (inside > x0) {
        const RowRuns& r = rows_[static_cast<std::size_t>(y)];
        const Run* run = runs_.data() + r.first;
        const Run* last = run + r.count;
        // Finds the first run ending after x0: with ends 3 and 10, x0 = 3 picks the second.
        run = std::upper_bound(run, last, x0, [](int x, const Run& u) { return x < u.end; });
        for (int x = x0; x < inside; ++run) {
            const int end = std::min<int>(run->end, inside);
            std::fill(row + x, row + end, run->pixel);
            x = end;
        }
    }
    std::fill(row + inside, row + x1, background);
}

}  // namespace vok::user
