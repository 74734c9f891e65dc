// A dialog resource in the form the dialog manager builds dialogs from.
//
// Layout of an RT_DIALOG resource's bytes, little-endian, texts zero-terminated:
//   u32 style, i16 x, y, width, height (dialog units), u16 control count,
//   u16 font points (0 = the default font), text caption, text font face (empty without font);
//   then per control: i16 id, x, y, width, height, u32 style, text class, text text.
// Nothing may follow the last control.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win16_types.h"

namespace vok::kernel {

struct DialogControl {
    int id = 0;             // the 16-bit id, sign-extended: -1 for the usual "no id"
    std::string className;  // "BUTTON", "STATIC", "EDIT", ...
    std::string text;       // for an icon control, the icon's resource name ("#1" for number 1)
    DWORD style = 0;        // WS_CHILD and WS_VISIBLE included as the script gives them
    int x = 0;              // dialog units
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DialogTemplate {
    DWORD style = 0;  // DS_SETFONT is set exactly when the template names a font
    int x = 0;        // dialog units
    int y = 0;
    int width = 0;
    int height = 0;
    std::string caption;
    int fontPoints = 0;  // 0: the platform's default dialog font
    std::string fontFace;
    std::vector<DialogControl> controls;  // template order, which is also the tab order
};

// False, and *out emptied, when the bytes are not a whole template.
bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate* out);
// The bytes of a template; positions, sizes and ids are cut to 16 bits.
std::vector<std::uint8_t> EncodeDialogTemplate(const DialogTemplate& dialog);

}  // namespace vok::kernel
