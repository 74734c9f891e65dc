// The requests Xlib holds and has not written yet.
#pragma once

struct _XDisplay;

namespace vok::x11 {

// True while requests wait in Xlib's buffer. XFlush writes them and then reads the connection
// too, a system call that finds nothing when the server had nothing to say: a host about to
// sleep on the connection's socket flushes only when there is something to write, and learns of
// the server's events from the wait.
bool HoldsRequests(::_XDisplay* display);

// Writes them, without XFlush's read. What the server sent meanwhile may then wait in XCB's
// queue, where neither Xlib's count (QueuedAlready) nor the socket shows it: only for a
// connection whose next look reads (QueuedAfterReading), which takes those first.
void SendRequests(::_XDisplay* display);

}  // namespace vok::x11
