// Whether Xlib holds requests it has not written yet.
#pragma once

struct _XDisplay;

namespace vok::x11 {

// True while requests wait in Xlib's buffer. XFlush writes them and then reads the connection
// too, a system call that finds nothing when the server had nothing to say: a host about to
// sleep on the connection's socket flushes only when there is something to write, and learns of
// the server's events from the wait.
bool HoldsRequests(::_XDisplay* display);

}  // namespace vok::x11
