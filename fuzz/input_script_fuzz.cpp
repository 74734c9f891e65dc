// The headless host's input scripts: any text parses or names the line that is wrong, and what
// parses is in time order with every position on the screen.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host/headless/input_script.h"

namespace {

using vok::headless::ScriptedEvent;

void Check(bool ok) {
    if (!ok) std::abort();
}

constexpr int kWidth = 640;
constexpr int kHeight = 480;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptedEvent> events;
    vok::headless::ScriptError error;
    if (!vok::headless::ParseInputScript(text, kWidth, kHeight, &events, &error)) {
        std::size_t lines = 1;
        for (char c : text) lines += c == '\n';
        Check(error.line >= 1 && static_cast<std::size_t>(error.line) <= lines);
        Check(!error.message.empty());
        return 0;
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ScriptedEvent& s = events[i];
        if (i > 0) Check(events[i - 1].time <= s.time);
        if (s.position != ScriptedEvent::Position::AtCursor) {
            Check(s.event.x >= 0 && s.event.x < kWidth && s.event.y >= 0 && s.event.y < kHeight);
        }
    }
    return 0;
}
