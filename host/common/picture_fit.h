// Fitting a picture to the screen, as a desktop fills it: scaled to cover the screen with its
// proportions kept, and centred, so what sticks out is cut off evenly on both sides.
#pragma once

#include "platform/host.h"

namespace vok::common {

host::Picture FitPicture(const host::Picture& source, int width, int height);

}  // namespace vok::common
