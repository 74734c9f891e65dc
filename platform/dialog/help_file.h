// The help viewer's files: topics found by context number. The format is text:
//
//   # a comment line
//   @9000 Title of the topic
//   Lines of the topic; a blank line starts a new paragraph.
//
// A file named like the platform's own help file ("control.hlp") that is not in the settings
// folder is the copy built into the platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win16_types.h"

namespace vok::dialog {

struct HelpTopic {
    std::uint32_t context = 0;
    std::string title;
    std::string body;  // paragraphs separated by "\n\n", each on one line
};

// False (and no topics) when the text has no topic, a topic line has no number, or text comes
// before the first topic.
bool ParseHelpFile(const std::string& text, std::vector<HelpTopic>* topics);

// The platform's own help file, when `name` names it (letter case ignored); nullptr otherwise.
const char* BuiltInHelpFile(const char* name);

// The help viewer's window and the topic it shows; HWND{} and nullptr when it is closed.
HWND HelpWindow();
const HelpTopic* ShownHelpTopic();

}  // namespace vok::dialog
