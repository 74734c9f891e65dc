/*
 * Resamples a picture so that it covers a target size, cutting off the overhang. FitPicture picks
 * one scale for both axes, and AxisTaps works out for each axis which source pixels feed a target
 * pixel and by what weight. The rows are then blended into a line of source width, and the columns
 * of that line into the finished pixels.
 */
#include "host/common/picture_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vok::common {
namespace {

// One source pixel's share in a target pixel; the weights for one target position add up to 1,
// apart from rounding.
struct Tap {
    int index = 0;
    float weight = 0;
};

// Source taps for each target position along one axis: area averaging when shrinking (every
// source pixel counts by how much of it the target pixel covers), linear interpolation when
// growing.
std::vector<std::vector<Tap>> AxisTaps(int targetSize, int sourceSize, double scale,
                                       double origin) {
    std::vector<std::vector<Tap>> taps(targetSize);
    for (int t = 0; t < targetSize; ++t) {
        if (scale < 1.0) {
            // The stretch of source that target pixel t covers. At scale 0.5 and origin 0, t = 0
            // covers 0 to 2: two source pixels, each with weight 1 * 0.5.
            const double from = origin + t / scale;
            const double to = origin + (t + 1) / scale;
            for (int s = static_cast<int>(std::floor(from)); s < std::ceil(to); ++s) {
                const double cover = std::min<double>(to, s + 1) - std::max<double>(from, s);
                if (cover > 0)
                    taps[t].push_back(
                        {std::clamp(s, 0, sourceSize - 1), static_cast<float>(cover * scale)});
            }
        } else {
            // Pixel centres are matched, hence the two halves. At scale 2 and origin 0, t = 0
            // lands at -0.25: base is -1 and fraction 0.75, and clamping sends both taps to pixel
            // 0, which repeats the edge.
            const double at = origin + (t + 0.5) / scale - 0.5;
            const double base = std::floor(at);
            const float fraction = static_cast<float>(at - base);
            const int s = static_cast<int>(base);
            taps[t].push_back({std::clamp(s, 0, sourceSize - 1), 1.0f - fraction});
            if (fraction > 0) taps[t].push_back({std::clamp(s + 1, 0, sourceSize - 1), fraction});
        }
    }
    return taps;
}

std::uint32_t Pack(const float* rgb) {
    auto channel = [](float v) {
        // Rounds to nearest; the clamp catches sums that float rounding pushes slightly out of
        // range.
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0l, 255l));
    };
    return (channel(rgb[0]) << 16) | (channel(rgb[1]) << 8) | channel(rgb[2]);
}

}  // namespace

host::Picture FitPicture(const host::Picture& source, int width, int height) {
    host::Picture out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return out;

    // The larger ratio makes the picture cover both sides. For 1600x1200 onto 800x400 the ratios
    // are 0.5 and 0.33, so 0.5 is taken; 800 source rows show and originY is 200.
    const double scale = std::max(static_cast<double>(width) / source.width,
                                  static_cast<double>(height) / source.height);
    double originX = (source.width - width / scale) / 2;
    double originY = (source.height - height / scale) / 2;
    if (scale == 1.0) {  // a plain crop stays pixel exact
        // With an odd surplus the origin ends in a half, and interpolation would blur every pixel
        // with its neighbour; rounding down shifts the crop by half a pixel instead.
        originX = std::floor(originX);
        originY = std::floor(originY);
    }
    const auto columns = AxisTaps(width, source.width, scale, originX);
    const auto rows = AxisTaps(height, source.height, scale, originY);

    // Holds one target row, still at source width, in floats so that nothing is rounded until
    // Pack.
    std::vector<float> line(static_cast<std::size_t>(source.width) * 3);
    for (int y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), 0.0f);
        for (const Tap& row : rows[y]) {
            const std::uint32_t* in =
                &source.pixels[static_cast<std::size_t>(row.index) * source.width];
            for (int x = 0; x < source.width; ++x) {
                line[x * 3 + 0] += row.weight * static_cast<float>((in[x] >> 16) & 0xFF);
                line[x * 3 + 1] += row.weight * static_cast<float>((in[x] >> 8) & 0xFF);
                line[x * 3 + 2] += row.weight * static_cast<float>(in[x] & 0xFF);
            }
        }
        for (int x = 0; x < width; ++x) {
            std::array<float, 3> rgb{};
            for (const Tap& column : columns[x]) {
                for (int c = 0; c < 3; ++c) rgb[c] += column.weight * line[column.index * 3 + c];
            }
            out.pixels[static_cast<std::size_t>(y) * width + x] = Pack(rgb.data());
        }
    }
    return out;
}

}  // namespace vok::common
