/*
 * Builds a colour palette from a picture and maps colours to its nearest entries. The constructor
 * puts a fixed set first and fills the remaining places from the picture, either with its exact
 * colours or by median cut. Nearest answers from a direct-mapped cache and falls back on Search,
 * which scans the entries in use. The steps run in a set order, so equal pictures give equal
 * palettes.
 */
#include "host/headless/gif_palette.h"

#include <algorithm>
#include <unordered_set>

namespace vok::headless {
namespace {

constexpr std::uint32_t kCacheBits = 16;
// Marks a cache key as filled. Colours use 24 bits, so this bit tells a stored black from an empty
// slot, whose key is 0.
constexpr std::uint32_t kCached = 1u << 24;

// Colours a frame of this platform shows whatever the desktop: the standard 16 display
// colours and a ramp of greys (dialogs, dust, cut lines).
std::vector<std::uint32_t> FixedColours() {
    std::vector<std::uint32_t> fixed = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    // Steps of 17 run from 0 to 255 in 16 greys. Black and white are already in the list, so 30
    // colours remain once duplicates are gone.
    for (std::uint32_t g = 0; g <= 255; g += 17) fixed.push_back(g * 0x010101);
    // unique needs the order to find duplicates, and PictureColours needs it for its binary
    // search.
    std::sort(fixed.begin(), fixed.end());
    fixed.erase(std::unique(fixed.begin(), fixed.end()), fixed.end());
    return fixed;
}

int Channel(std::uint32_t rgb, int c) {
    return static_cast<int>((rgb >> (16 - 8 * c)) & 0xFF);
}

// Colours of the picture: exact ones while they are few, else 5-bit cells of them; the sums
// keep each cell's mean exact.
struct Counted {
    std::uint32_t rgb = 0;
    std::uint64_t count = 0;
    std::uint64_t sum[3] = {};
};

struct Box {
    std::size_t begin = 0;
    std::size_t end = 0;
    int widestChannel = 0;
    int widestRange = -1;  // -1: one colour, cannot be split
};

Box Measure(const std::vector<Counted>& colours, std::size_t begin, std::size_t end) {
    Box box{begin, end, 0, -1};
    if (end - begin < 2) return box;
    for (int c = 0; c < 3; ++c) {
        int lo = 255, hi = 0;
        for (std::size_t i = begin; i < end; ++i) {
            lo = std::min(lo, Channel(colours[i].rgb, c));
            hi = std::max(hi, Channel(colours[i].rgb, c));
        }
        // A strict comparison, so on equal ranges the earlier channel wins, red before green
        // before blue.
        if (hi - lo > box.widestRange) box = {begin, end, c, hi - lo};
    }
    return box;
}

// Splits at the weighted median along the widest channel; false when the box is one colour.
bool Split(std::vector<Counted>& colours, const Box& box, Box* low, Box* high) {
    if (box.widestRange <= 0) return false;
    const int c = box.widestChannel;
    // Only this box's stretch is reordered, so the index ranges of the other boxes stay valid.
    // Ties are settled by the whole colour, which differs between cells, so the result does not
    // depend on how std::sort treats equals.
    std::sort(colours.begin() + box.begin, colours.begin() + box.end,
              [c](const Counted& a, const Counted& b) {
                  const int ca = Channel(a.rgb, c), cb = Channel(b.rgb, c);
                  return ca != cb ? ca < cb : a.rgb < b.rgb;
              });
    std::uint64_t total = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
    std::uint64_t seen = 0;
    std::size_t cut = box.begin + 1;
    // Stopping before the last entry leaves at least one colour on each side. Counts 5, 1, 1, 1
    // cut after the first; counts 1, 1, 1, 5 cut before the last.
    for (std::size_t i = box.begin; i < box.end - 1; ++i) {
        seen += colours[i].count;
        cut = i + 1;
        if (seen * 2 >= total) break;
    }
    *low = Measure(colours, box.begin, cut);
    *high = Measure(colours, cut, box.end);
    return true;
}

std::uint32_t Mean(const std::vector<Counted>& colours, const Box& box) {
    std::uint64_t sum[3] = {}, total = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 3; ++c)
            sum[c] += std::uint64_t(Channel(colours[i].rgb, c)) * colours[i].count;
        total += colours[i].count;
    }
    std::uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c)
        rgb = (rgb << 8) | static_cast<std::uint32_t>((sum[c] + total / 2) / total);
    return rgb;
}

// Median cut over the picture's colours, in a fixed order so the palette is always the same.
std::vector<std::uint32_t> PictureColours(const host::Picture& picture, std::size_t wanted,
                                          const std::vector<std::uint32_t>& fixed) {
    // One pass: 5-bit cells of every colour, and the exact colours for as long as they are few.
    std::vector<Counted> cells(1u << 15);
    std::unordered_set<std::uint32_t> exact;
    for (std::uint32_t p : picture.pixels) {
        const std::uint32_t rgb = p & 0xFFFFFF;
        if (std::binary_search(fixed.begin(), fixed.end(), rgb)) continue;
        // Lets the set grow to one more than wanted and then stop: that extra entry is the sign
        // that the exact colours do not fit, and memory stays bounded.
        if (exact.size() <= wanted) exact.insert(rgb);
        // The index is made of the top five bits of each channel. 0x123456 gives 2, 6 and 10, so
        // cell 2 * 1024 + 6 * 32 + 10 = 2250.
        Counted& cell = cells[((rgb >> 9) & 0x7C00) | ((rgb >> 6) & 0x3E0) | ((rgb >> 3) & 0x1F)];
        cell.rgb = rgb & 0xF8F8F8;
        ++cell.count;
        for (int c = 0; c < 3; ++c) cell.sum[c] += static_cast<std::uint64_t>(Channel(rgb, c));
    }
    if (exact.size() <= wanted) {
        std::vector<std::uint32_t> few(exact.begin(), exact.end());
        // The set's own order is unspecified; sorting makes the palette repeatable.
        std::sort(few.begin(), few.end());
        return few;
    }
    std::vector<Counted> colours;
    for (const Counted& cell : cells) {
        if (cell.count > 0) colours.push_back(cell);  // in the order of the cells: fixed
    }
    std::vector<std::uint32_t> chosen;
    std::vector<Box> boxes = {Measure(colours, 0, colours.size())};
    while (boxes.size() < wanted) {
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.widestRange < b.widestRange;
        });
        Box low, high;
        // The widest box cannot be split, so none can, and fewer colours than wanted are returned.
        if (!Split(colours, *widest, &low, &high)) break;
        *widest = low;
        // Has to follow the assignment through widest, since push_back may move the boxes and
        // leave that iterator dangling.
        boxes.push_back(high);
    }
    for (const Box& box : boxes) chosen.push_back(Mean(colours, box));
    return chosen;
}

int Distance(std::uint32_t a, std::uint32_t b) {
    const int dr = Channel(a, 0) - Channel(b, 0);
    const int dg = Channel(a, 1) - Channel(b, 1);
    const int db = Channel(a, 2) - Channel(b, 2);
    // A weighted squared distance in which green counts most and red least. Its largest value, 9 *
    // 255 * 255 = 585225, fits an int easily.
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

}  // namespace

GifPalette::GifPalette(const host::Picture& source)
    : cacheKeys_(1u << kCacheBits, 0), cacheIndices_(1u << kCacheBits, 0) {
    std::vector<std::uint32_t> all = FixedColours();
    // The fixed colours are passed along so that the picture's places are not spent on colours
    // already present.
    const auto fromPicture = PictureColours(source, kSize - all.size(), all);
    all.insert(all.end(), fromPicture.begin(), fromPicture.end());
    used_ = static_cast<int>(all.size());
    std::copy(all.begin(), all.end(), colours_.begin());
}

std::uint8_t GifPalette::Search(std::uint32_t rgb) const {
    int best = 0, bestDistance = Distance(rgb, colours_[0]);
    // Stops at an exact match. On equal distance the lower index stays, so a fixed colour wins
    // over one from the picture.
    for (int i = 1; i < used_ && bestDistance > 0; ++i) {
        const int d = Distance(rgb, colours_[i]);
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return static_cast<std::uint8_t>(best);
}

std::uint8_t GifPalette::Nearest(std::uint32_t rgb) {
    rgb &= 0xFFFFFF;
    // The product wraps at 32 bits and its top 16 bits choose the slot. Colours that share a slot
    // overwrite each other, which costs a new search but gives no wrong answer, as the key holds
    // the full colour.
    const std::uint32_t slot = ((rgb * 2654435761u) >> (32 - kCacheBits));
    if (cacheKeys_[slot] == (rgb | kCached)) return cacheIndices_[slot];
    const std::uint8_t index = Search(rgb);
    cacheKeys_[slot] = rgb | kCached;
    cacheIndices_[slot] = index;
    return index;
}

}  // namespace vok::headless
