// The resource compiler on any script text: it compiles, or it reports the mistake as
// "file:line: message" (any other exception is a mistake of the compiler's). Scripts name files
// relative to the project's resources/ folder, so the seeds compile with their pictures and
// clips. What compiles writes an image that reads back as the same entries.
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/kernel/resource_image.h"
#include "tools/vokrc/lexer.h"
#include "tools/vokrc/script.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

const std::string kScript = VOK_FUZZ_FILES "/fuzz.rc";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vokrc::CompiledScript compiled;
    try {
        compiled = vokrc::CompileScriptText(text, kScript);
    } catch (const vokrc::ScriptError& e) {
        const std::string message = e.what();
        const std::size_t colon = kScript.size();
        Check(message.compare(0, colon + 1, kScript + ":") == 0);
        std::size_t digits = 0;
        while (colon + 1 + digits < message.size() &&
               std::isdigit(static_cast<unsigned char>(message[colon + 1 + digits])))
            ++digits;
        Check(digits > 0 && message.compare(colon + 1 + digits, 2, ": ") == 0);
        return 0;
    }
    const std::vector<std::uint8_t> image = vok::kernel::WriteResourceImage(compiled.entries);
    std::vector<vok::kernel::ResourceEntry> entries;
    Check(vok::kernel::ReadResourceImage(image.data(), image.size(), &entries));
    Check(entries.size() == compiled.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        Check(entries[i].data == compiled.entries[i].data);
    return 0;
}
