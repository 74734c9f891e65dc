// The headless host's input: a text of timed events, one a line.
//
//   AT EVENT        AT in seconds of virtual time since the start, decimals allowed
//   # comment       a # at the start of a line or after a blank starts a comment
//
// Events: "move X Y"; "click X Y [left|right|middle]"; "key NAME" (a press and release:
// a letter, a digit, Enter, Escape, Tab, Space, Backspace, Delete, Insert, Home, End, PageUp,
// PageDown, Left, Right, Up, Down, F1..F12, Alt, Shift, Ctrl, or a combination such as Alt+F4);
// "type TEXT" (the characters of the rest of the line, as they are: a # there is typed).
// Lines may come in any order of time; lines of the same time keep their order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace vok::headless {

// One event of the script. A click's press goes where the script says (the cursor first moves
// there if it is elsewhere); its release goes where the cursor is then, as with a real mouse.
struct ScriptedEvent {
    enum class Position { AsGiven, MoveUnlessThere, AtCursor };
    std::uint32_t time = 0;  // ms
    host::Event event;
    Position position = Position::AsGiven;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Positions must lie on a screen of width by height.
bool ParseInputScript(std::string_view text, int width, int height,
                      std::vector<ScriptedEvent>* events, ScriptError* error);

// Reads and parses a file; the error names the file and line ("FILE:LINE: message").
bool ReadInputScript(const std::string& path, int width, int height,
                     std::vector<ScriptedEvent>* events, std::string* error);

// Seconds with up to three decimals ("12", "0.5", "1.250") as milliseconds.
bool ParseSeconds(std::string_view text, std::uint32_t* ms);

// Text as a terminal shows it safely: every byte outside printable ASCII as \xNN. Messages
// that quote input go through it, so that a binary file's control bytes never reach the
// terminal and a NUL does not cut the message short.
std::string Printable(std::string_view text);

}  // namespace vok::headless
