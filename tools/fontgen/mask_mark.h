// The '*' of the platform's fonts, drawn rather than rasterised: at dialog sizes the outline
// hints to a blot as wide as its advance, so a row of them (a password edit's mask) runs into
// one line. This one is a star of its own with a blank column before it.
#pragma once

#include "tools/fontgen/rasterise.h"

namespace fontgen {

// The mark for `font`, sized by its capitals ('H') and its average width, and placed on the
// capitals. Needs the font's glyphs, height and average width.
RasterGlyph MaskMark(const RasterFont& font);

}  // namespace fontgen
