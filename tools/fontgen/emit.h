// Writing rasterised fonts as C++ source for the platform's text area.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/fontgen/rasterise.h"

namespace fontgen {

// The output depends on nothing but the fonts, so two runs give the same bytes.
void EmitTables(std::ostream& out, const std::string& listName,
                const std::vector<RasterFont>& fonts);

}  // namespace fontgen
