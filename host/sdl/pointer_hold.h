// A button held down in one of our windows stays ours until it comes up.
//
// The server gives the window a button went down in every move and the release until the last
// button is up, wherever the pointer goes. SDL lets go of that hold (an XUngrabPointer on its
// connection) each time one of its windows gets the pointer or the focus, is mapped or has its
// window-manager state read again (a property change, such as the press's own user time): a caption
// drag whose window the pointer left and which then came under the pointer again stopped there,
// and its release went to whatever window lay under the pointer. PointerHold follows the buttons
// through the X events as SDL takes them, before SDL acts on them, and says when the pointer is
// to be grabbed again for the window the button went down in, and when that grab is to be let go.
#pragma once

#include "host/x11/x11_link.h"

union _XEvent;

namespace vok::sdl {

class PointerHold {
  public:
    enum class Step {
        kNothing,
        kGrab,   // grab the pointer for window(): a button is down and SDL may have let go
        kLetGo,  // let go of the grab taken: no button is down any more
    };

    // An X event SDL took from its connection, before it acted on it.
    void Saw(const _XEvent& e);
    // Once SDL has acted on what it took: what is to be done about the grab.
    Step Settle();
    // The grab was asked for but no button is down by now (the release came meanwhile, to a
    // window not ours): it is let go at once.
    void NoButtonDown();

    // Whether an event's or the server's state has a button down.
    static bool HasButton(unsigned state);

    x11::Xid window() const { return window_; }
    bool Down() const { return buttons_ != 0; }

  private:
    unsigned buttons_ = 0;  // the buttons down, as Button1Mask... of the events' state
    x11::Xid window_ = 0;   // where the first of them went down
    bool lost_ = false;     // SDL may have let go of a hold since the last Settle
    bool grabbed_ = false;  // a grab of ours holds the pointer
};

}  // namespace vok::sdl
