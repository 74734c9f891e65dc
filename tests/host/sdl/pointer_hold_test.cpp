// A button down in one of our windows: when the pointer is to be grabbed again (SDL may have let
// go of the server's hold while the button was down) and when that grab is let go.
#include "host/sdl/pointer_hold.h"

#include <gtest/gtest.h>

#include <vector>

// After the test framework: Xlib's macros (None, Bool, ...) clash with its names.
#include <X11/Xlib.h>

namespace vok::sdl {
namespace {

constexpr x11::Xid kDialog = 0x600002, kAbout = 0x600010;

XEvent Button(int type, unsigned button, unsigned state, x11::Xid window = kDialog) {
    XEvent e{};
    e.type = type;
    e.xbutton.window = window;
    e.xbutton.button = button;
    e.xbutton.state = state;
    return e;
}
XEvent Press(unsigned button, unsigned state = 0, x11::Xid window = kDialog) {
    return Button(ButtonPress, button, state, window);
}
XEvent Release(unsigned button, unsigned state) {
    return Button(ButtonRelease, button, state);
}
// Any other event; the crossings and the moves with the buttons down before them.
XEvent Of(int type, unsigned state = 0) {
    XEvent e{};
    e.type = type;
    e.xany.window = kDialog;
    if (type == EnterNotify || type == LeaveNotify) e.xcrossing.state = state;
    if (type == MotionNotify) e.xmotion.state = state;
    return e;
}
XEvent Crossing(int type, unsigned state) {
    return Of(type, state);
}
XEvent Motion(unsigned state) {
    return Of(MotionNotify, state);
}

using Step = PointerHold::Step;

// Batches of events as SDL takes them, each followed by what is to be done.
struct Batch {
    std::vector<XEvent> events;
    Step then;
};

TEST(PointerHold, GrabsAgainAfterSdlMayHaveLetGoWithAButtonDownAndLetsGoOnceAllAreUp) {
    const struct {
        const char* name;
        std::vector<Batch> batches;
    } cases[] = {
        {"a drag whose window came under the pointer again",
         {{{Press(Button1)}, Step::kNothing},
          {{Crossing(LeaveNotify, Button1Mask), Motion(Button1Mask)}, Step::kNothing},
          {{Crossing(EnterNotify, Button1Mask)}, Step::kGrab},
          {{Motion(Button1Mask)}, Step::kNothing},
          {{Crossing(EnterNotify, Button1Mask)}, Step::kGrab},  // SDL let go again
          {{Release(Button1, Button1Mask)}, Step::kLetGo},
          {{Motion(0)}, Step::kNothing}}},
        {"the press, the focus and the release in one batch",
         {{{Press(Button1), Of(FocusIn), Release(Button1, Button1Mask)}, Step::kNothing}}},
        {"the focus, a map or the pointer coming in with no button down",
         {{{Of(FocusIn), Of(FocusOut), Of(MapNotify), Crossing(EnterNotify, 0)}, Step::kNothing}}},
        {"a property changing as the button goes down (the press's user time)",
         {{{Press(Button1), Of(PropertyNotify)}, Step::kGrab},
          {{Motion(Button1Mask), Of(Expose), Of(ConfigureNotify), Of(KeymapNotify)},
           Step::kNothing}}},
        {"the focus coming just before the press: SDL lets go after the press took the pointer",
         {{{Of(FocusIn), Press(Button1)}, Step::kGrab}, {{Motion(Button1Mask)}, Step::kNothing}}},
        {"the focus moving while the button is down",
         {{{Press(Button1), Of(FocusOut)}, Step::kGrab}, {{Of(FocusIn)}, Step::kGrab}}},
        {"a release that went elsewhere: the next move says no button is down",
         {{{Press(Button3), Crossing(EnterNotify, Button3Mask)}, Step::kGrab},
          {{Motion(0)}, Step::kLetGo}}},
        {"a second button: the grab lasts till the last is up",
         {{{Press(Button1), Press(Button3, Button1Mask), Of(MapNotify)}, Step::kGrab},
          {{Release(Button1, Button1Mask | Button3Mask)}, Step::kNothing},
          {{Release(Button3, Button3Mask)}, Step::kLetGo}}},
    };
    for (const auto& c : cases) {
        PointerHold hold;
        int n = 0;
        for (const Batch& b : c.batches) {
            for (const XEvent& e : b.events) hold.Saw(e);
            EXPECT_EQ(hold.Settle(), b.then) << c.name << ", batch " << n;
            ++n;
        }
    }
}

TEST(PointerHold, TheGrabIsForTheWindowTheFirstButtonWentDownIn) {
    PointerHold hold;
    hold.Saw(Press(Button1, 0, kAbout));
    hold.Saw(Press(Button3, Button1Mask, kDialog));
    hold.Saw(Of(FocusIn));
    ASSERT_EQ(hold.Settle(), Step::kGrab);
    EXPECT_EQ(hold.window(), kAbout);
    // The release came meanwhile: the grab asked for is let go, and nothing more is to be done.
    hold.NoButtonDown();
    EXPECT_FALSE(hold.Down());
    EXPECT_EQ(hold.Settle(), Step::kNothing);
}

}  // namespace
}  // namespace vok::sdl
