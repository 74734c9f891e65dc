// The command line the icon tools share: TOOL ICON SIZE OUTPUT. The icon file's largest image,
// scaled to SIZE x SIZE pixels, is written beside OUTPUT by the tool's own writer and renamed
// over it, so a failed run leaves no half file. Exit code 1 on a fault, with a message; 2 for a
// bad command line.
#pragma once

#include <functional>
#include <string>

#include "packaging/icon_png.h"

namespace vok::packaging {

using IconWriter = std::function<void(const std::string& path, const RgbaPicture& picture)>;

int RunIconTool(int argc, char** argv, const std::string& name, int maxSize,
                const IconWriter& write);

}  // namespace vok::packaging
