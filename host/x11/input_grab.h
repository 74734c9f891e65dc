// Holding the keyboard and the pointer while the saver covers the screen, so that no key or
// click reaches another program. The grabs are made on the host's own X connection, not on
// SDL's: SDL releases the grabs of its connection whenever it sees its window lose the focus
// (another client may move the focus at any time), and it never touches ours. So the keys and
// the pointer come to this connection, and this class reads them as the platform's events.
//
// A grab another program holds cannot be taken: the host keeps trying, says when the screen is
// not locked, and says again when it holds both. Both grabs are taken again at once when the
// server says one was lost (a loss is told too), every second while both are held, and every
// tenth of a second until they are. The grabs are asked for without waiting: the replies are
// read when they have come, usually before the host sleeps again, so a check costs the saver no
// wake-up of its own. The saver's window is raised again whenever another window shows above it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "host/x11/x11_link.h"
#include "platform/host.h"

union _XEvent;
struct xcb_connection_t;

namespace vok::x11 {

class InputGrab {
  public:
    // display: the host's own connection; window: the saver's cover (SDL's window), whose
    // coordinates are the screen's.
    InputGrab(Display* display, Xid window, bool lockRequired,
              std::function<void(const std::string&)> say);
    ~InputGrab();
    InputGrab(const InputGrab&) = delete;
    InputGrab& operator=(const InputGrab&) = delete;

    // Takes again what may have been lost: at once after a told loss, else at most every second
    // while both are held and every tenth of a second while not. The answers of the last asking
    // are taken first, if they have come.
    void Check(std::uint32_t nowMs);
    bool Held() const { return keyboard_ && pointer_; }

    // Takes at most limit events of the connection (without waiting), putting the input among
    // them into out; gives the number of X events taken. fromSocket: also read what the server
    // sent since, else only what was read already.
    int Drain(int limit, bool fromSocket, std::deque<host::Event>* out);
    // True when events were read from the connection's socket and wait to be taken (what is
    // still in the socket, a wait on Fd() tells of). Only reading the replies to the grabs can
    // leave events where Xlib's count does not see them; the socket is read again after that.
    bool Waiting();
    // The connection's socket, to wait on.
    int Fd() const;

  private:
    void Ask();
    void AskPointer();
    bool Answered();
    void Settle(int keyboard, int pointer);
    void Report(const char* what, int status);
    void Lost(const char* what);
    void Translate(const ::_XEvent& e, std::deque<host::Event>* out);
    void Raise();

    Display* display_;
    xcb_connection_t* connection_;  // the same connection, for requests answered later
    Xid window_;
    Xid root_;
    bool lockRequired_;
    std::function<void(const std::string&)> say_;
    bool keyboard_ = false;
    bool pointer_ = false;
    bool checked_ = false;
    bool recheck_ = false;  // a loss was seen: take again at once
    std::uint32_t lastCheck_ = 0;
    int reported_ = 0;  // the failure last told (what and why), 0 for none
    // The grabs asked for and not yet answered: their requests' numbers, and what has come.
    bool asking_ = false;
    bool readBeside_ = true;  // the replies' reads may have left events beside Xlib's queue
    bool heldWhenAsked_ = false;
    unsigned keyboardRequest_ = 0;
    unsigned pointerRequest_ = 0;
    bool pointerAsked_ = false;
    int keyboardAnswer_ = -1;  // the status, -1 until it has come
    int pointerAnswer_ = -1;
};

}  // namespace vok::x11
