/*
 * Turns the words after the program's name into a SaverCommand, and that command into the shorter
 * line the program itself gets. Options starting with two dashes are read first, then at most one
 * switch, found in a table whose row sets the action and says whether a window's number is
 * refused, optional or required. A malformed or leftover word throws SaverUsageError; only --help
 * and --module-description end the reading early, with later words unread.
 */
#include "app/win32/saver_command_line.h"

#include <charconv>

namespace vok::app::win32 {
namespace {

using Action = SaverCommand::Action;

struct Switch {
    char letter;
    Action action;
    enum class Window { None, Optional, Required } window;
};

constexpr Switch kSwitches[] = {
    {'s', Action::Saver, Switch::Window::None},
    {'c', Action::Configure, Switch::Window::Optional},
    {'p', Action::Preview, Switch::Window::Required},
    // Also 'l': an old name of the preview's switch on some systems.
    {'l', Action::Preview, Switch::Window::Required},
    {'a', Action::ChangePassword, Switch::Window::Optional},
};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A window's number as the Settings page writes it: decimal (0x hexadecimal taken too).
bool ParseWindow(const std::string& text, std::uintptr_t* window) {
    // A bare "0x" is too short to count as hexadecimal; it is read as decimal, stops at the x and
    // is refused below.
    const bool hex = text.size() > 2 && text[0] == '0' && Lower(text[1]) == 'x';
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    unsigned long long value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, hex ? 16 : 10);
    // from_chars stops quietly at the first character that is no digit, so the end check is what
    // refuses "12ab". Zero is refused because a window of 0 means none was given.
    if (first == last || ec != std::errc() || end != last || value == 0) return false;
    *window = static_cast<std::uintptr_t>(value);
    return true;
}

const Switch* FindSwitch(const std::string& word) {
    if (word.size() < 2 || (word[0] != '/' && word[0] != '-')) return nullptr;
    for (const Switch& s : kSwitches) {
        // Only a colon may follow the letter: "/S" and "/p:12" match, "/saver" does not.
        if (Lower(word[1]) == s.letter && (word.size() == 2 || word[2] == ':')) return &s;
    }
    return nullptr;
}

}  // namespace

std::string SaverCommand::ProgramCommandLine() const {
    switch (action) {
        case Action::Saver:
        case Action::Preview:
            // The preview runs as the saver does; only the host's mode tells them apart.
            return "/s";
        case Action::Configure:
            return switchGiven ? "/c" : "";
        default:
            return "";
    }
}

SaverCommand ParseSaverCommandLine(const std::vector<std::string>& args) {
    SaverCommand command;
    std::size_t i = 0;
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        const std::string& word = args[i];
        if (word == "--help") {
            command.action = Action::Help;
            return command;
        }
        if (word == "--module-description") {
            command.action = Action::ModuleDescription;
            return command;
        }
        if (word == "--windir" || word.rfind("--windir=", 0) == 0) {
            // "--windir" is 8 characters long, so a longer word has its value from index 9, after
            // the "=". "--windir=" alone gives an empty value, refused below.
            const bool joined = word.size() > 8;
            if (!joined && i + 1 >= args.size()) throw SaverUsageError("--windir needs a folder");
            command.windir = joined ? word.substr(9) : args[++i];
            if (command.windir.empty()) throw SaverUsageError("--windir needs a folder");
            continue;
        }
        throw SaverUsageError("unknown option " + word);
    }
    if (i == args.size()) return command;  // nothing: the configuration dialog
    const std::string& word = args[i];
    const Switch* s = FindSwitch(word);
    if (s == nullptr) {
        throw SaverUsageError("\"" + word +
                              "\" is not a screen saver's switch (/s, /c, /p HWND, /a HWND)");
    }
    command.action = s->action;
    command.switchGiven = true;
    ++i;
    std::string number;
    if (word.size() > 2) {
        // FindSwitch has made sure that index 2 is the colon, so "/p:123" gives "123".
        number = word.substr(3);  // after the colon
        if (number.empty())
            throw SaverUsageError(word + " needs a window's number after the colon");
    } else if (s->window != Switch::Window::None && i < args.size()) {
        // A switch without a window leaves the next word alone, so "/s 5" fails at the leftover
        // check, while "/s:5" fails just below.
        number = args[i++];
    }
    if (!number.empty()) {
        if (s->window == Switch::Window::None)
            throw SaverUsageError(word.substr(0, 2) + " takes no window");
        if (!ParseWindow(number, &command.window))
            throw SaverUsageError("\"" + number + "\" is not a window's number");
    } else if (s->window == Switch::Window::Required) {
        throw SaverUsageError(word + " needs the number of the window to draw in");
    }
    if (i < args.size()) throw SaverUsageError("unexpected \"" + args[i] + "\" after " + word);
    return command;
}

const char* SaverUsageText() {
    return "Usage: vok.scr [--windir DIR] [/s | /c | /c:HWND | /p HWND | /a HWND]\n"
           "  /s          run the saver\n"
           "  /c, /c:HWND open the configuration dialog (owned by the window HWND)\n"
           "  /p HWND     draw a preview inside the window HWND until it goes away\n"
           "  /a HWND     change the password\n"
           "  (nothing)   open the configuration dialog\n"
           "  --windir DIR  the folder holding control.ini (default: %VOK_WINDIR%, else\n"
           "                %APPDATA%\\Vok)\n"
           "Letter case does not matter, - may stand for /, and the window's number may follow\n"
           "a colon. Exit codes: the program's own; 2 for a bad command line.\n";
}

}  // namespace vok::app::win32
