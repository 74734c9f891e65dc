// Help files: reading the topic format, and the platform's own "control.hlp".
#include "platform/dialog/help_file.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace vok::dialog {
namespace {

// What context 9000 of the platform's help file tells about the screen-saver password.
constexpr const char kControlHelp[] = R"(# The platform's help for its settings.
@9000 Screen Saver Password
A screen saver password keeps others from using your computer while the screen saver is running. With password protection on, the screen saver asks for the password before it gives the screen back; without the right password it keeps running.

All screen savers share one password: setting it in one of them sets it for all of them.

To set the first password, type it in the New Password box, type it once more in the Retype New Password box, and choose OK. The Old Password box stays grey, as there is no old password yet.

To change the password, first type the present one in the Old Password box. The New Password and Retype New Password boxes then become available: fill them in as above and choose OK.

A password has up to 20 characters. Capital and small letters count as the same, and the typed characters show as asterisks.

If you have forgotten the password, remove the Password line from the [ScreenSaver] section of the file control.ini in your settings folder.
)";

bool SameNameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        // The casts matter: tolower is undefined for negative values, which a plain char can hold.
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    }
    // The loop ends with the shorter name, so the names match only if both ended. "control.hl"
    // against "control.hlp" leaves a 'p' over and fails.
    return *a == *b;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    // Takes off the '\r' that getline leaves on CRLF lines, and turns a line of mere spaces into a
    // blank one, which then ends a paragraph.
    return s;
}

bool ParseTopicLine(const std::string& line, HelpTopic* topic) {
    std::size_t i = 1;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    // One to nine digits must follow the '@'. Nine digits reach at most 999999999, which fits in
    // 32 bits.
    if (i == 1 || i - 1 > 9) return false;
    topic->context = static_cast<std::uint32_t>(std::strtoul(line.c_str() + 1, nullptr, 10));
    while (i < line.size() && line[i] == ' ') ++i;
    // For "@9000 Title" the digits end at index 5 and the title starts at 6. With nothing after
    // the number the title is empty, which is accepted.
    topic->title = line.substr(i);
    return true;
}

void AddLine(HelpTopic& topic, const std::string& line, bool* paragraphEnded) {
    // A blank line only notes the break, and the next text line writes it. Several blank lines
    // thus make one break, and those before or after the body make none.
    if (line.empty()) {
        *paragraphEnded = !topic.body.empty();
        return;
    }
    if (*paragraphEnded) {
        topic.body += "\n\n";
        *paragraphEnded = false;
    } else if (!topic.body.empty()) {
        // Lines of one paragraph are joined by a space, leaving the line breaks to the viewer's
        // wrapping.
        topic.body += ' ';
    }
    topic.body += line;
}

}  // namespace

bool ParseHelpFile(const std::string& text, std::vector<HelpTopic>* topics) {
    topics->clear();
    std::istringstream in(text);
    std::string raw;
    bool paragraphEnded = false;
    bool bad = false;
    while (!bad && std::getline(in, raw)) {
        const std::string line = TrimRight(raw);
        // Skipped before AddLine sees it, so a comment inside a paragraph does not split it.
        if (!line.empty() && line[0] == '#') continue;
        if (!line.empty() && line[0] == '@') {
            HelpTopic topic;
            bad = !ParseTopicLine(line, &topic);
            if (!bad) topics->push_back(topic);
            // A blank line at the end of the previous topic must not put a break at the start of
            // this one.
            paragraphEnded = false;
            continue;
        }
        if (topics->empty()) {
            // Blank lines may come before the first topic, but text there has no topic to go to
            // and fails the file.
            bad = !line.empty();
            continue;
        }
        AddLine(topics->back(), line, &paragraphEnded);
    }
    // One bad line rejects the whole file, including topics already read.
    if (bad || topics->empty()) {
        topics->clear();
        return false;
    }
    return true;
}

const char* BuiltInHelpFile(const char* name) {
    return name && SameNameIgnoringCase(name, "control.hlp") ? kControlHelp : nullptr;
}

}  // namespace vok::dialog
