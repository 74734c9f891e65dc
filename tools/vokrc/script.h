// The resource script compiler: a script in, the resources of an image out.
#pragma once

#include <string>
#include <vector>

#include "platform/module.h"

namespace vokrc {

struct CompiledScript {
    std::vector<vok::kernel::ResourceEntry> entries;
    std::vector<std::string> inputs;  // the script and every file it names, for build tools
};

// Compiles the script at path; files it names are found relative to the script's folder.
// A header it #includes is found beside the including file, else in the first of
// includeFolders that holds it (headers the build writes, such as the project's addresses).
// Mistakes throw ScriptError ("file:line: message").
CompiledScript CompileScript(const std::string& path,
                             const std::vector<std::string>& includeFolders = {});
// The same for a script given as text (file names it for messages and relative paths).
CompiledScript CompileScriptText(const std::string& text, const std::string& file,
                                 const std::vector<std::string>& includeFolders = {});

}  // namespace vokrc
