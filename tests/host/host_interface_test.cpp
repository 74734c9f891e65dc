// The host interface stands on its own: a host includes it beside its system's headers, which
// have names of their own for rectangles and words. The stand-in below defines them as such a
// header does, at global scope, before the interface is included.
#include "tests/host/system_header_standin.h"

// The order matters: the stand-in first.
#include <gtest/gtest.h>

#include "platform/host.h"

namespace {

// A host written against the interface alone, the way a new host starts.
class MinimalHost : public vok::host::Host {
  public:
    int ScreenWidth() const override { return 8; }
    int ScreenHeight() const override { return 4; }
    void Present(const std::uint32_t*, int, const vok::host::Rect* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            // The system's own rectangle type converts from the interface's without a cast.
            const RECT r{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
            area += (r.right - r.left) * (r.bottom - r.top);
        }
    }
    std::uint32_t Now() override { return 0; }
    bool PollEvent(vok::host::Event*) override { return false; }
    bool WaitEvent(std::uint32_t deadline, vok::host::Event*) override {
        waitedForever = deadline == vok::host::kNoDeadline;
        return false;
    }
    bool DesktopPicture(vok::host::Picture*) override { return false; }
    std::string SettingsFolder() override { return {}; }
    DWORD area = 0;
    bool waitedForever = false;
};

TEST(HostInterface, AHostBuildsBesideASystemHeaderWithItsOwnRectAndDword) {
    MinimalHost host;
    vok::host::SetHost(&host);
    const vok::host::Rect rects[] = {{0, 0, 2, 2}, {4, 1, 8, 3}};
    vok::host::CurrentHost()->Present(nullptr, 8, rects, 2);
    vok::host::Event e;
    vok::host::CurrentHost()->WaitEvent(vok::host::kNoDeadline, &e);
    vok::host::SetHost(nullptr);
    EXPECT_EQ(host.area, 12u);
    EXPECT_TRUE(host.waitedForever);
}

}  // namespace
