// vokrc SCRIPT --output FILE.cpp --function NS::NAME --header HEADER [--depfile FILE.d]
//       [--include-folder DIR]...
// Compiles a resource script into C++ source holding the resource image. Headers the script
// includes are looked for beside the including file, then in each --include-folder in turn. A
// mistake in the script is reported as "file:line: message" and ends the tool with exit code 1,
// writing nothing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/kernel/resource_image.h"
#include "tools/vokrc/emit.h"
#include "tools/vokrc/script.h"

namespace {

const char kUsage[] =
    "usage: vokrc SCRIPT --output FILE.cpp --function NS::NAME --header HEADER "
    "[--depfile FILE.d] [--include-folder DIR]...\n";

// Written beside the target and renamed over it, so a failed run leaves no half file.
void WriteFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out.flush()) throw std::runtime_error(path + ": cannot write");
    }
    std::filesystem::rename(temporary, path);
}

std::string EscapeForDepfile(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string script;
    std::map<std::string, std::string> options;
    std::vector<std::string> includeFolders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            if (i + 1 >= argc) {
                std::cerr << "vokrc: " << arg << " needs a value\n" << kUsage;
                return 2;
            }
            if (arg == "--include-folder") {
                includeFolders.push_back(argv[++i]);
                continue;
            }
            options[arg] = argv[++i];
        } else if (script.empty()) {
            script = arg;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    for (const char* required : {"--output", "--function", "--header"}) {
        if (script.empty() || !options.count(required)) {
            std::cerr << kUsage;
            return 2;
        }
    }
    for (const auto& [key, value] : options) {
        if (key != "--output" && key != "--function" && key != "--header" && key != "--depfile") {
            std::cerr << "vokrc: unknown option " << key << "\n" << kUsage;
            return 2;
        }
    }
    try {
        const vokrc::CompiledScript compiled = vokrc::CompileScript(script, includeFolders);
        const std::vector<std::uint8_t> image = vok::kernel::WriteResourceImage(compiled.entries);
        const std::string source = std::filesystem::path(script).filename().string();
        WriteFile(options["--output"],
                  vokrc::EmitSource(image, options["--function"], options["--header"], source));
        if (options.count("--depfile")) {
            std::string deps = EscapeForDepfile(options["--output"]) + ":";
            // Appended in two steps: GCC 12 at -O3 warns falsely (-Wrestrict) on " " + text.
            for (const std::string& input : compiled.inputs) {
                deps += ' ';
                deps += EscapeForDepfile(input);
            }
            WriteFile(options["--depfile"], deps + "\n");
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
