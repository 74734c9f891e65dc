#include "app/options.h"

#include <charconv>
#include <string_view>

#include "host/headless/input_script.h"
#include "host/headless/keyboard.h"

namespace vok::app {
namespace {

// The screen sizes the platform's 16-bit coordinates and our memory comfortably hold.
constexpr int kMaxSide = 4096;
constexpr int kMaxTimelapse = 1000000;

bool WholeNumber(std::string_view s, int* value) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && s[0] != '-';
}

void ParseSize(const std::string& value, Options* o) {
    const std::size_t x = value.find_first_of("xX");
    int w = 0, h = 0;
    if (x == std::string::npos || !WholeNumber(std::string_view(value).substr(0, x), &w) ||
        !WholeNumber(std::string_view(value).substr(x + 1), &h)) {
        throw UsageError("--size needs WIDTHxHEIGHT, e.g. 800x600, not \"" + value + "\"");
    }
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        throw UsageError("--size " + value + " is out of range (1 to " + std::to_string(kMaxSide) +
                         " pixels a side)");
    }
    o->width = w;
    o->height = h;
}

void ParseEnd(const std::string& value, Options* o) {
    DWORD ms = 0;
    if (!headless::ParseSeconds(value, &ms)) {
        throw UsageError("--seconds needs a number of seconds, e.g. 10 or 2.5, not \"" + value +
                         "\"");
    }
    o->endTime = ms;
}

void ParseTimelapse(const std::string& value, Options* o) {
    if (!WholeNumber(value, &o->timelapse) || o->timelapse < 1 || o->timelapse > kMaxTimelapse) {
        throw UsageError("--timelapse needs a whole number from 1 to " +
                         std::to_string(kMaxTimelapse) + ", not \"" + value + "\"");
    }
}

struct OptionRule {
    const char* name;
    bool takesValue;
    void (*apply)(const std::string& value, Options* o);
};

const OptionRule kOptions[] = {
    {"headless", false, [](const std::string&, Options* o) { o->headless = true; }},
    {"size", true, ParseSize},
    {"desktop", true, [](const std::string& v, Options* o) { o->desktop = v; }},
    {"windir", true, [](const std::string& v, Options* o) { o->windir = v; }},
    {"seconds", true, ParseEnd},
    {"input", true, [](const std::string& v, Options* o) { o->input = v; }},
    {"screenshot", true, [](const std::string& v, Options* o) { o->screenshot = v; }},
    {"record", true, [](const std::string& v, Options* o) { o->record = v; }},
    {"timelapse", true, ParseTimelapse},
    {"audio", true, [](const std::string& v, Options* o) { o->audio = v; }},
    {"realtime", false, [](const std::string&, Options* o) { o->realtime = true; }},
    {"help", false, [](const std::string&, Options* o) { o->action = Options::Action::Help; }},
    {"module-description", false,
     [](const std::string&, Options* o) { o->action = Options::Action::ModuleDescription; }},
};

const OptionRule& FindOption(const std::string& name) {
    for (const OptionRule& rule : kOptions) {
        if (name == rule.name) return rule;
    }
    throw UsageError("unknown option --" + name);
}

std::string JoinCommandLine(const std::vector<std::string>& args, std::size_t from) {
    std::string joined;
    for (std::size_t i = from; i < args.size(); ++i) {
        if (i > from) joined += ' ';
        joined += args[i];
    }
    std::string converted, problem;
    if (!headless::ToWindows1252(joined, &converted, &problem)) {
        throw UsageError("the command line cannot be passed on: " + problem);
    }
    return converted;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--") {
            ++i;
            break;
        }
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) break;
        const std::size_t equals = word.find('=');
        const std::string name =
            word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRule& rule = FindOption(name);
        std::string value;
        if (equals != std::string::npos) {
            if (!rule.takesValue) throw UsageError("--" + name + " takes no value");
            value = word.substr(equals + 1);
        } else if (rule.takesValue) {
            if (i + 1 >= args.size()) throw UsageError("--" + name + " needs a value");
            value = args[++i];
        }
        if (rule.takesValue && value.empty()) throw UsageError("--" + name + " needs a value");
        rule.apply(value, &o);
        if (o.action != Options::Action::Run) return o;
    }
    if (o.timelapse != 1 && o.record.empty()) throw UsageError("--timelapse needs --record");
    o.commandLine = JoinCommandLine(args, i);
    return o;
}

const char* UsageText() {
    return "Usage: vok [host options] [--] [command line]\n"
           "Runs the saver program; the command line is what the platform passes on to it:\n"
           "/s runs the saver, /c or nothing opens its configuration dialog.\n"
           "\n"
           "Host options:\n"
           "  --headless            built-in virtual screen (the only host for now)\n"
           "  --size WxH            virtual screen size, default 640x480\n"
           "  --desktop FILE        picture shown as the desktop (PNG); default: a built-in one\n"
           "  --windir DIR          folder holding control.ini (default: $VOK_WINDIR,\n"
           "                        else $XDG_CONFIG_HOME/vok, else ~/.config/vok)\n"
           "  --seconds S           end the run after S seconds of virtual time, exit code 124\n"
           "  --input FILE          timed input events, one a line (below)\n"
           "  --screenshot FILE     at the end of the run, write the screen as a PNG\n"
           "  --record FILE         write every shown frame, with its time, as an animated GIF\n"
           "  --timelapse N         with --record: keep one frame in N\n"
           "  --audio FILE          write what the sound device played as a WAV file\n"
           "  --realtime            pace the virtual clock to the wall clock\n"
           "  --module-description  print the program's module description\n"
           "  --help                print this text\n"
           "\n"
           "Input lines: AT EVENT, AT in seconds of virtual time since the start (decimals\n"
           "allowed); # starts a comment. Events:\n"
           "  move X Y\n"
           "  click X Y [left|right|middle]\n"
           "  key NAME      a letter, a digit, Enter, Escape, Tab, Space, Backspace, Delete,\n"
           "                Home, End, Left, Right, Up, Down, F1..F12, or a combination such\n"
           "                as Alt+F4, Shift+Tab, Ctrl+A\n"
           "  type TEXT     the characters of the rest of the line (a # there is typed)\n"
           "\n"
           "Exit codes: the program's own; 124 when the run was ended by --seconds or because\n"
           "the program waits for input that can no longer come; 2 for a bad command line,\n"
           "input file or output file.\n";
}

}  // namespace vok::app
