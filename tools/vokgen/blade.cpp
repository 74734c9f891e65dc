// The blade's ten frames and their masks: a grey toothed blade on black, upright in frames 0-4
// (touching the left edge) and lying in frames 5-9 (touching the top edge), shrinking over the
// five stages of a stroke.
#include <algorithm>

#include "tools/vokgen/generate.h"

namespace vokgen {
namespace {

// Where a frame's blade lies. "Along" runs the blade's length (rows when upright, columns when
// lying); the blade reaches "depth" pixels across from the edge it touches, teeth outermost.
struct Stage {
    int alongFirst;
    int alongLast;
    int depth;
};

constexpr Stage kUpright[5] = {{0, 39, 22}, {4, 35, 18}, {8, 35, 14}, {12, 35, 10}, {16, 31, 6}};
constexpr Stage kLying[5] = {{1, 39, 22}, {5, 35, 18}, {5, 31, 14}, {5, 27, 10}, {9, 23, 6}};

enum class Cell { Outside, Steel, Hole };

// One pixel of the blade at `along` (relative to its first row or column) and `across`.
Cell BladeCell(const Stage& s, int along, int across) {
    const int length = s.alongLast - s.alongFirst + 1;
    const int teeth = std::clamp(s.depth / 3, 2, 5);
    const int spine = s.depth - teeth;
    const int period = 2 * teeth;
    // The back end is square; the front end is chamfered over its last two pixels.
    const int fromFront = length - 1 - along;
    if (fromFront < 2) return across < spine - 2 + fromFront ? Cell::Steel : Cell::Outside;
    // Two rivet holes in the spine show black through the blade.
    const int holeAcross = spine / 2;
    const int holeSize = s.depth >= 14 ? 2 : 1;
    for (int holeAlong : {length / 4, (3 * length) / 4}) {
        if (along >= holeAlong && along < holeAlong + holeSize && across >= holeAcross &&
            across < holeAcross + holeSize)
            return Cell::Hole;
    }
    if (across < spine) return Cell::Steel;
    // Saw teeth: each rises over `period` pixels to the full depth, then drops.
    const int phase = along % period;
    const int reach = spine - 1 + ((phase + 1) * teeth + period - 1) / period;
    return across <= reach ? Cell::Steel : Cell::Outside;
}

struct Frame {
    Picture image;
    Picture mask;  // index 0 black over the blade, 1 white elsewhere
};

Frame DrawFrame(const Stage& s, bool upright) {
    const int w = upright ? 22 : 40, h = upright ? 40 : 22;
    Frame f{Picture(w, h, kBlack), Picture(w, h, 1)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int along = (upright ? y : x) - s.alongFirst;
            const int across = upright ? x : y;
            if (along < 0 || along > s.alongLast - s.alongFirst || across >= s.depth) continue;
            const Cell c = BladeCell(s, along, across);
            if (c == Cell::Outside) continue;
            f.mask.At(x, y) = 0;
            if (c == Cell::Steel) f.image.At(x, y) = kGrey;
        }
    }
    return f;
}

std::string Name(const char* prefix, int frame) {
    return std::string(prefix) + (frame < 10 ? "0" : "") + std::to_string(frame);
}

}  // namespace

std::vector<GeneratedFile> BladeFiles() {
    std::vector<GeneratedFile> files;
    for (int i = 0; i < 10; ++i) {
        const bool upright = i < 5;
        const Frame f = DrawFrame(upright ? kUpright[i] : kLying[i - 5], upright);
        files.push_back({"resources/bitmaps/" + Name("VOK_", i) + ".bmp", BmpFile4(f.image)});
        Bytes mask;
        if (i == 4) {
            // This one mask is kept at 4 bits, holding only black and white.
            Picture four(f.mask.width, f.mask.height);
            for (std::size_t k = 0; k < four.index.size(); ++k)
                four.index[k] = f.mask.index[k] ? kWhite : kBlack;
            mask = BmpFile4(four);
        } else {
            mask = BmpFile1(f.mask);
        }
        files.push_back({"resources/bitmaps/" + Name("Z_VOK_", i) + ".bmp", mask});
    }
    return files;
}

}  // namespace vokgen
