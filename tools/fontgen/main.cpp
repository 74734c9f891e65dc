// fontgen [--verbose] LIST OUTPUT: rasterises the fonts named in LIST into C++ glyph tables in
// OUTPUT; --verbose names the characters whose ink did not fit the cell (for tuning the list).
// Exit codes: 0 done, 2 bad arguments or input.
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "tools/fontgen/emit.h"
#include "tools/fontgen/font_list.h"
#include "tools/fontgen/rasterise.h"

namespace {

int Run(const std::filesystem::path& listFile, const std::filesystem::path& outputFile,
        bool verbose) {
    std::vector<fontgen::RasterFont> fonts;
    for (const fontgen::FontSpec& spec : fontgen::ReadFontList(listFile)) {
        fonts.push_back(fontgen::Rasterise(spec));
        if (verbose && !fonts.back().clipped.empty()) {
            std::cerr << "fontgen: " << spec.name << ": ink outside the cell dropped for";
            for (int c : fonts.back().clipped) std::cerr << " 0x" << std::hex << c << std::dec;
            std::cerr << "\n";
        }
    }
    std::ostringstream text;
    fontgen::EmitTables(text, listFile.filename().string(), fonts);
    // Written whole or not at all, so a failed run leaves no half table for the build to use.
    const std::filesystem::path temporary = outputFile.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << text.str();
        if (!out.flush()) throw std::runtime_error(temporary.string() + ": cannot be written");
    }
    std::filesystem::rename(temporary, outputFile);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool verbose = argc > 1 && std::string(argv[1]) == "--verbose";
    if (argc != 3 + verbose) {
        std::cerr << "usage: fontgen [--verbose] LIST OUTPUT\n";
        return 2;
    }
    try {
        return Run(argv[1 + verbose], argv[2 + verbose], verbose);
    } catch (const std::exception& error) {
        std::cerr << "fontgen: " << error.what() << "\n";
        return 2;
    }
}
