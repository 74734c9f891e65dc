// The picture the desktop shows, as the window system keeps it: as runs of one colour when those
// are few (a flat picture, such as the built-in desktop, then costs little and always comes back
// exactly), else whole while it may still be read from the screen. Once a saver has read the
// screen and no part of the desktop shows, a whole picture is let go: where the desktop is
// uncovered after that, the desktop colour shows, as on a desktop without a picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host.h"

namespace vok::user {

class DesktopPicture {
  public:
    // A picture with fewer pixels than its size says is no picture. Runs are kept instead of
    // the pixels when they take at most an eighth of the picture's bytes.
    void Set(host::Picture picture);
    // Lets a whole picture go.
    void Release();
    bool Whole() const { return !picture_.pixels.empty(); }
    bool HasRuns() const { return !rows_.empty(); }
    // Paints columns [x0, x1) of row y into row (a screen row, indexed by x); where the picture
    // has nothing, background.
    void PaintRow(int y, int x0, int x1, std::uint32_t* row, std::uint32_t background) const;

  private:
    bool MakeRuns();

    struct Run {
        std::int32_t end;  // the column after the run's last
        std::uint32_t pixel;
    };
    struct RowRuns {
        std::uint32_t first = 0, count = 0;  // in runs_; a row like the one above shares its runs
    };

    host::Picture picture_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Run> runs_;
    std::vector<RowRuns> rows_;
};

}  // namespace vok::user
