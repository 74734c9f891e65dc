// The desktop picture shown when none is given: a desktop of the platform's time, drawn here,
// at any screen size. A teal background with labelled icons, and three overlapping application
// windows with blue title bars, grey frames, menus and white client areas (a folder's files, a
// drawing, a short note), their words in a tiny font of our own, so that the saver's cutting
// shows against something recognisable.
#pragma once

#include "platform/host.h"

namespace vok::common {

host::Picture BuiltinDesktop(int width, int height);

}  // namespace vok::common
