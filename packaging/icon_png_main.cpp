// vok_icon_png ICON SIZE OUTPUT: writes the icon file's largest image, scaled to SIZE x SIZE
// pixels, as a PNG for an icon theme. Exit code 1 on a fault, with a message; 2 for a bad
// command line.
#include "packaging/icon_tool.h"

int main(int argc, char** argv) {
    return vok::packaging::RunIconTool(argc, argv, "vok_icon_png", 1024, vok::packaging::WritePng);
}
