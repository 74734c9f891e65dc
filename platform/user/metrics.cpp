// System metrics and colours: the classic grey scheme of the platform.
#include "platform/user/internal.h"

namespace {

struct Metric {
    int index;
    int value;
};

// Fixed metrics; the screen's size comes from the screen itself.
constexpr Metric kMetrics[] = {
    {SM_CYCAPTION, 20}, {SM_CXBORDER, 1},     {SM_CYBORDER, 1}, {SM_CXDLGFRAME, 4},
    {SM_CYDLGFRAME, 4}, {SM_CXICON, 32},      {SM_CYICON, 32},  {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},  {SM_MOUSEPRESENT, 1},
};

// No pen extension is installed here; a test can stand one in.
HMODULE penExtension;

constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);

// Indexed by COLOR_* from COLOR_SCROLLBAR (0) to COLOR_BTNHIGHLIGHT (20).
constexpr COLORREF kColours[] = {
    kGrey,      // scroll bar
    kGrey,      // desktop
    kNavy,      // active caption
    kWhite,     // inactive caption
    kWhite,     // menu
    kWhite,     // window
    kBlack,     // window frame
    kBlack,     // menu text
    kBlack,     // window text
    kWhite,     // caption text
    kGrey,      // active border
    kGrey,      // inactive border
    kWhite,     // application workspace
    kNavy,      // highlight
    kWhite,     // highlight text
    kGrey,      // button face
    kDarkGrey,  // button shadow
    kDarkGrey,  // grey text
    kBlack,     // button text
    kBlack,     // inactive caption text
    kWhite,     // button highlight
};

}  // namespace

int GetSystemMetrics(int index) {
    const vok::gdi::Surface& screen = vok::gdi::Screen();
    if (index == SM_CXSCREEN) return screen.width;
    if (index == SM_CYSCREEN) return screen.height;
    if (index == SM_PENWINDOWS) return penExtension.h;
    for (const Metric& m : kMetrics) {
        if (m.index == index) return m.value;
    }
    return 0;
}

void vok::user::SetPenExtension(HMODULE module) {
    penExtension = module;
}

DWORD GetSysColor(int index) {
    constexpr int count = static_cast<int>(sizeof kColours / sizeof kColours[0]);
    return index >= 0 && index < count ? kColours[index] : 0;
}
