// 32 x 32 icons: the program's blade, and the platform's stock icons (stop, exclamation,
// question, information, application) drawn in simple shapes of our own.
#include <string>

#include "tools/vokgen/generate.h"

namespace vokgen {
namespace {

struct Icon {
    Picture picture{32, 32, kBlack};
    std::vector<bool> transparent = std::vector<bool>(32 * 32, true);

    void Set(int x, int y, std::uint8_t colour) {
        if (x < 0 || y < 0 || x >= 32 || y >= 32) return;
        picture.At(x, y) = colour;
        transparent[static_cast<std::size_t>(y) * 32 + x] = false;
    }
};

// Distances in half pixels from the centre (16, 16) of the icon, integer only.
int Distance2(int x, int y) {
    const int dx = 2 * x + 1 - 32, dy = 2 * y + 1 - 32;
    return dx * dx + dy * dy;
}

void Disc(Icon& icon, int radius, std::uint8_t fill) {
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int d = Distance2(x, y);
            if (d <= 4 * radius * radius)
                icon.Set(x, y, d > 4 * (radius - 1) * (radius - 1) ? kBlack : fill);
        }
    }
}

// A glyph of '#' cells, each drawn as a 2 x 2 block from (left, top).
void Glyph(Icon& icon, const std::vector<std::string>& rows, int left, int top,
           std::uint8_t colour) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] != '#') continue;
            for (int k = 0; k < 4; ++k)
                icon.Set(left + 2 * static_cast<int>(c) + k % 2,
                         top + 2 * static_cast<int>(r) + k / 2, colour);
        }
    }
}

Icon Stop() {
    Icon icon;
    Disc(icon, 15, kRed);
    for (int y = 9; y < 23; ++y) {
        for (int x = 9; x < 23; ++x) {
            const int d1 = x - y, d2 = x + y - 31;
            if ((d1 >= -1 && d1 <= 1) || (d2 >= -1 && d2 <= 1)) icon.Set(x, y, kWhite);
        }
    }
    return icon;
}

Icon Exclamation() {
    Icon icon;
    for (int y = 2; y < 30; ++y) {
        const int half = (y - 2) / 2 + 1;  // a triangle standing on its base
        for (int x = 16 - half; x < 16 + half; ++x) {
            const bool edge = x == 16 - half || x == 16 + half - 1 || y == 29;
            icon.Set(x, y, edge ? kBlack : kYellow);
        }
    }
    Glyph(icon, {"#", "#", "#", "#", "#", ".", "#"}, 15, 11, kBlack);
    return icon;
}

Icon Question() {
    Icon icon;
    Disc(icon, 15, kWhite);
    Glyph(icon, {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}, 11, 9, kDarkBlue);
    return icon;
}

Icon Information() {
    Icon icon;
    Disc(icon, 15, kWhite);
    Glyph(icon, {"#", ".", "#", "#", "#", "#", "#"}, 15, 9, kBlue);
    return icon;
}

Icon Application() {
    Icon icon;
    for (int y = 3; y < 29; ++y) {
        for (int x = 1; x < 31; ++x) {
            const bool frame = x == 1 || x == 30 || y == 3 || y == 28;
            icon.Set(x, y, frame ? kBlack : (y < 9 ? kDarkBlue : kWhite));
        }
    }
    return icon;
}

// The program's own: a saw blade slanting up to the right, teeth on its lower edge, with a
// dark red grip. Drawn in coordinates along (u) and across (v) the blade, in tenths of a pixel,
// then outlined in black.
Icon Blade() {
    enum Part { kNone, kSteel, kEdge, kGrip };
    Part shape[32][32] = {};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int px = 2 * x + 1, py = 2 * y + 1;
            const int u = 4 * px - 3 * py, v = 3 * px + 4 * py;
            if (u >= -70 && u < 215 && v >= 190 && v < 265) {
                shape[y][x] = v < 210 ? kEdge : kSteel;
            } else if (u >= -70 && u < 215 && v >= 265 && v < 300) {
                const int phase = (u + 70) % 50;
                if (v < 265 + phase * 35 / 50) shape[y][x] = kSteel;
            } else if (u >= -150 && u < -70 && v >= 205 && v < 252) {
                shape[y][x] = kGrip;
            }
        }
    }
    Icon icon;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Part p = shape[y][x];
            if (p == kNone) continue;
            auto other = [&](int nx, int ny) {
                return nx < 0 || ny < 0 || nx >= 32 || ny >= 32 ||
                       (shape[ny][nx] == kGrip) != (p == kGrip) || shape[ny][nx] == kNone;
            };
            const bool outline =
                other(x - 1, y) || other(x + 1, y) || other(x, y - 1) || other(x, y + 1);
            icon.Set(x, y,
                     outline      ? kBlack
                     : p == kGrip ? kDarkRed
                     : p == kEdge ? kLightGrey
                                  : kGrey);
        }
    }
    return icon;
}

GeneratedFile File(const std::string& path, const Icon& icon) {
    return {path, IcoFile(icon.picture, icon.transparent)};
}

}  // namespace

std::vector<GeneratedFile> IconFiles() {
    return {
        File("resources/vok.ico", Blade()),
        File("platform/resources/hand.ico", Stop()),
        File("platform/resources/exclamation.ico", Exclamation()),
        File("platform/resources/question.ico", Question()),
        File("platform/resources/asterisk.ico", Information()),
        File("platform/resources/application.ico", Application()),
    };
}

}  // namespace vokgen
