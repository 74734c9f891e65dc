/*
 * Turns the arguments of a launch into an Options value, or throws UsageError with a message for
 * the user. ParseOptions walks the leading host options through the kOptions table, whose handlers
 * check a value and store it, and joins what is left into the program's command line.
 * FinishOptions must run after it, once for a real run: it brings in XScreenSaver's window from
 * the environment and refuses combinations that no host could serve. The two share state in
 * Options, above all headlessOption and displayOption, which remember an option that ties the run
 * to one kind of screen. UsageText builds the help from a table of its own, so a new option has to
 * be entered in both tables.
 */
#include "app/options.h"

#include <charconv>
#include <string_view>

#include "host/common/key_events.h"
#include "host/headless/input_script.h"

namespace vok::app {
namespace {

// The screen sizes the platform's 16-bit coordinates and our memory comfortably hold.
constexpr int kMaxSide = 4096;
constexpr int kMaxTimelapse = 1000000;
constexpr int kMaxSpeed = 10;  // XScreenSaver's speed slider

// True when the whole of s is a decimal number that fits an int. Comparing end with the end of s
// refuses trailing text, so "12abc" fails although *value then already holds 12: callers must not
// use the value after a false. The empty test comes before s[0] is read, and the last test refuses
// "-0" as well as "-5". from_chars itself takes no leading blank or plus sign.
bool WholeNumber(std::string_view s, int* value) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && s[0] != '-';
}

void ParseSize(const std::string& value, Options* o) {
    // The split is at the first x, so "800x600" gives 800 and 600, while "800x600x2" leaves
    // "600x2" for the height and fails. A side too large for an int fails here too and gets the
    // message about the form, not the one about the range.
    const std::size_t x = value.find_first_of("xX");
    int w = 0, h = 0;
    if (x == std::string::npos || !WholeNumber(std::string_view(value).substr(0, x), &w) ||
        !WholeNumber(std::string_view(value).substr(x + 1), &h)) {
        throw UsageError("--size needs WIDTHxHEIGHT, e.g. 800x600, not \"" + value + "\"");
    }
    // Both limits are allowed sizes: 4096x1 passes, 4097x1 and 0x600 do not.
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        throw UsageError("--size " + value + " is out of range (1 to " + std::to_string(kMaxSide) +
                         " pixels a side)");
    }
    // Stored after both sides have passed, so a refused size leaves the options as they were.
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

// Parses straight into the options, which is harmless as a refused value throws and ParseOptions
// then returns nothing. ParseSpeed works the same way.
void ParseTimelapse(const std::string& value, Options* o) {
    if (!WholeNumber(value, &o->timelapse) || o->timelapse < 1 || o->timelapse > kMaxTimelapse) {
        throw UsageError("--timelapse needs a whole number from 1 to " +
                         std::to_string(kMaxTimelapse) + ", not \"" + value + "\"");
    }
}

void ParseSpeed(const std::string& value, Options* o) {
    if (!WholeNumber(value, &o->speed) || o->speed < 1 || o->speed > kMaxSpeed) {
        throw UsageError("--speed needs a whole number from 1 to " + std::to_string(kMaxSpeed) +
                         ", not \"" + value + "\"");
    }
}

// X window ids as XScreenSaver and xwininfo write them: decimal or 0x hexadecimal.
bool ParseWindowId(const std::string& value, unsigned long* id) {
    // The size test keeps a bare "0x" out of the hexadecimal case: it is then read as decimal,
    // stops at the x and is refused. "0x2a00007" skips two characters and reads 2a00007 in base
    // 16, giving 44040199.
    const bool hex = value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    const char* first = value.data() + (hex ? 2 : 0);
    const auto [end, ec] = std::from_chars(first, value.data() + value.size(), *id, hex ? 16 : 10);
    // Zero is refused since X uses it for no window. As in WholeNumber, *id may have been changed
    // when this gives false.
    return first != value.data() + value.size() && ec == std::errc() &&
           end == value.data() + value.size() && *id != 0;
}

void ParseWindow(const std::string& value, Options* o) {
    if (!ParseWindowId(value, &o->windowId)) {
        throw UsageError("-window-id needs an X window id such as 0x2a00007, not \"" + value +
                         "\"");
    }
    // Set without looking at the mode so far, so it replaces an earlier -root; ParseRoot in turn
    // leaves a Window mode alone.
    o->xscreensaver = Options::XScreenSaver::Window;
}

// XScreenSaver's panel runs the hack's command (-root and all) with -window-id added: as for
// its own hacks, the window wins, in either order.
void ParseRoot(const std::string&, Options* o) {
    if (o->xscreensaver != Options::XScreenSaver::Window) {
        o->xscreensaver = Options::XScreenSaver::Root;
    }
}

struct SoundName {
    const char* name;
    const char* digit;
    int level;
};
// The levels start at 1 because a sound of 0 stands for "not asked for": FinishOptions tests for
// it, and the XScreenSaver launch then keeps the user's stored level. Level 3 is the one
// LaunchOnDisplay compares with to open the host without sound.
constexpr SoundName kSoundLevels[] = {{"full", "1", 1}, {"limited", "2", 2}, {"none", "3", 3}};

// The digits are compared as text, so "01" or "Full" matches nothing and is refused.
void ParseSound(const std::string& value, Options* o) {
    for (const SoundName& s : kSoundLevels) {
        if (value == s.name || value == s.digit) {
            o->sound = s.level;
            return;
        }
    }
    throw UsageError("--sound needs full, limited or none (or 1, 2, 3), not \"" + value + "\"");
}

// XScreenSaver's "Pixel size" (1 to 3), and the dialog's scale for screens of many dots per
// inch (1 to 4): one setting, the later option given wins.
constexpr int kMaxPixelSize = 3;
constexpr int kMaxScale = 4;

// Shared by --pixel-size and --scale, which differ in their limit and in the name the message
// shows. Both write pixelSize, so with "--pixel-size 3 --scale 2" the result is 2.
void ParsePixels(const char* option, int max, const std::string& value, Options* o) {
    int n = 0;
    if (!WholeNumber(value, &n) || n < 1 || n > max) {
        throw UsageError(std::string("--") + option + " needs a whole number from 1 to " +
                         std::to_string(max) + ", not \"" + value + "\"");
    }
    o->pixelSize = n;
}

// Which screen an option belongs to. Giving a Headless or Display option is also a choice of host:
// ParseOptions records its name, and the launcher picks the host from that, so --size alone
// selects the virtual screen.
enum class Only { Any, Headless, Display };

// One host option. The name is without dashes; apply gets an empty string when takesValue is
// false, and throws UsageError on a value it refuses.
struct OptionRule {
    const char* name;
    bool takesValue;
    Only only;  // only the virtual screen, or only the display, has it
    void (*apply)(const std::string& value, Options* o);
};

// Names are matched whole, so the order of the rows has no effect. The rows root, window-id and
// sound are marked Any although they concern the display: FinishOptions judges them by the mode
// and sound level they set, with messages of their own.
const OptionRule kOptions[] = {
    {"headless", false, Only::Any, [](const std::string&, Options* o) { o->headless = true; }},
    {"sdl", false, Only::Any, [](const std::string&, Options* o) { o->sdl = true; }},
    {"size", true, Only::Headless, ParseSize},
    {"desktop", true, Only::Any, [](const std::string& v, Options* o) { o->desktop = v; }},
    {"windir", true, Only::Any, [](const std::string& v, Options* o) { o->windir = v; }},
    {"seconds", true, Only::Headless, ParseEnd},
    {"input", true, Only::Headless, [](const std::string& v, Options* o) { o->input = v; }},
    {"screenshot", true, Only::Any, [](const std::string& v, Options* o) { o->screenshot = v; }},
    {"record", true, Only::Headless, [](const std::string& v, Options* o) { o->record = v; }},
    {"timelapse", true, Only::Headless, ParseTimelapse},
    {"audio", true, Only::Headless, [](const std::string& v, Options* o) { o->audio = v; }},
    {"realtime", false, Only::Headless, [](const std::string&, Options* o) { o->realtime = true; }},
    {"speed", true, Only::Any, ParseSpeed},
    {"root", false, Only::Any, ParseRoot},
    {"window-id", true, Only::Any, ParseWindow},
    {"sound", true, Only::Any, ParseSound},
    {"pixel-size", true, Only::Display,
     [](const std::string& v, Options* o) { ParsePixels("pixel-size", kMaxPixelSize, v, o); }},
    {"scale", true, Only::Display,
     [](const std::string& v, Options* o) { ParsePixels("scale", kMaxScale, v, o); }},
    {"fps", false, Only::Display, [](const std::string&, Options* o) { o->showFps = true; }},
    {"help", false, Only::Any,
     [](const std::string&, Options* o) { o->action = Options::Action::Help; }},
    {"module-description", false, Only::Any,
     [](const std::string&, Options* o) { o->action = Options::Action::ModuleDescription; }},
};

// XScreenSaver's hacks take their options with one dash; these two are host options so too.
bool IsXScreenSaverOption(const std::string& word) {
    // "-window-id=ID" is matched by its prefix, as the value is still attached to the word here.
    return word == "-root" || word == "-window-id" || word.rfind("-window-id=", 0) == 0;
}

// The lookup for a word that may not be an option at all; FindOption is for one that must be, and
// throws.
bool IsOptionName(const std::string& name) {
    for (const OptionRule& rule : kOptions) {
        if (name == rule.name) return true;
    }
    return false;
}

const OptionRule& FindOption(const std::string& name) {
    for (const OptionRule& rule : kOptions) {
        if (name == rule.name) return rule;
    }
    throw UsageError("unknown option --" + name);
}

// Joins the arguments from index from on with single blanks; none left gives an empty line. The
// bounds between arguments are lost: "a b" as one argument and "a" "b" as two give the same line.
// The result is in Windows-1252, one byte a character, for an entry that takes a char string; text
// that cannot be converted is a usage error.
std::string JoinCommandLine(const std::vector<std::string>& args, std::size_t from) {
    std::string joined;
    for (std::size_t i = from; i < args.size(); ++i) {
        if (i > from) joined += ' ';
        joined += args[i];
    }
    std::string converted, problem;
    if (!common::ToWindows1252(joined, &converted, &problem)) {
        throw UsageError("the command line cannot be passed on: " + problem);
    }
    return converted;
}

// The preview Windows asks of a saver: "/p HWND" or "/p:HWND", HWND the decimal handle of the
// window to draw in (also with "-p", in any letter case).
bool AsksForWindowsPreview(const std::string& line) {
    // The shortest match is four characters, such as "/p 5". The size test comes first so that the
    // indexing after it stays within the line, and "/p" alone is passed on to the program.
    if (line.size() < 4 || (line[0] != '/' && line[0] != '-') ||
        (line[1] != 'p' && line[1] != 'P') || (line[2] != ' ' && line[2] != ':')) {
        return false;
    }
    // From the fourth character on, only digits may follow: "/p 1234" matches, "/p 12x" does not.
    return line.find_first_not_of("0123456789", 3) == std::string::npos;
}

}  // namespace

// The messages quote arguments, which can hold any byte, and the launcher prints what() as it
// stands, so the text is made printable here.
UsageError::UsageError(const std::string& what) : std::runtime_error(headless::Printable(what)) {}

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        // The one-dash XScreenSaver options get a second dash, so that "-window-id=0x2a" goes
        // through the same steps below as "--window-id=0x2a".
        const std::string word = IsXScreenSaverOption(args[i]) ? "-" + args[i] : args[i];
        // What follows "--" belongs to the program even if it looks like a host option; the index
        // steps past the "--" itself so that it is not passed on.
        if (word == "--") {
            ++i;
            break;
        }
        // The first word that is not a host option, such as "/s", ends the host options; it and
        // all after it form the command line.
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            // A host option's name with one dash is a slip, not a command line for the program.
            if (word.size() > 1 && word[0] == '-' && word[1] != '-' &&
                IsOptionName(word.substr(1, word.find('=') - 1))) {
                // For "-size=800x600" the name tested is "size", and the extra dash makes the
                // message show "--size=800x600". A word such as "-s" names no host option and goes
                // on to the program.
                throw UsageError("host options take two dashes: -" + word);
            }
            break;
        }
        // The first equals sign splits name and value, so "--input=a=b" gives the value "a=b".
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
            // Takes the next argument whatever it looks like, and moves the index so that the loop
            // does not read it again as an option.
            value = args[++i];
        }
        // Catches "--input=" and an empty argument alike. The launch code takes an empty string in
        // Options to mean that the option was not given, so an empty value must not get through.
        if (rule.takesValue && value.empty()) throw UsageError("--" + name + " needs a value");
        rule.apply(value, &o);
        // The first such option is kept, for FinishOptions to name in its messages. This comes
        // after apply, so a bad value is reported before any clash of hosts.
        if (rule.only == Only::Headless && o.headlessOption.empty()) o.headlessOption = "--" + name;
        if (rule.only == Only::Display && o.displayOption.empty()) o.displayOption = "--" + name;
        // --help and --module-description end the parsing at once: later arguments are not looked
        // at and the checks below are skipped. A mistake in front of them is still reported.
        if (o.action != Options::Action::Run) return o;
    }
    // Has to wait until the options are all read, since --record may come after --timelapse.
    if (o.timelapse != 1 && o.record.empty()) throw UsageError("--timelapse needs --record");
    o.commandLine = JoinCommandLine(args, i);
    // Tested on the joined line, because "/p" and the handle usually arrive as two arguments.
    if (AsksForWindowsPreview(o.commandLine)) {
        throw UsageError("\"" + o.commandLine +
                         "\" asks for a preview in a window of Windows, which is not here; the "
                         "preview is the Windows and XScreenSaver hosts' job (XScreenSaver's "
                         "panel runs vok -window-id ID)");
    }
    return o;
}

// Call this after ParseOptions and only when the action is Run; xscreensaverWindow may be null or
// empty, which both mean that no window was given. The mode is settled first, since the checks
// that follow depend on it.
void FinishOptions(Options* o, const char* xscreensaverWindow) {
    using XS = Options::XScreenSaver;
    // As XScreenSaver's own hacks do, its window comes first, even with -root given.
    if (xscreensaverWindow != nullptr && *xscreensaverWindow != '\0' &&
        o->xscreensaver != XS::Window && !o->headless) {
        // A -window-id on the command line keeps its own window, and --headless makes the variable
        // ignored. An option like --size does not: with the variable set, the run enters Window
        // mode and is refused below.
        if (!ParseWindowId(xscreensaverWindow, &o->windowId)) {
            throw UsageError(std::string("$XSCREENSAVER_WINDOW holds no X window id: \"") +
                             xscreensaverWindow + "\"");
        }
        o->xscreensaver = XS::Window;
    }
    if (o->headless && o->sdl) throw UsageError("--headless and --sdl cannot be used together");
    const bool display = o->sdl || o->xscreensaver != XS::None;
    if (o->xscreensaver != XS::None && o->headless) {
        throw UsageError(
            "-root and -window-id draw on the X display; they cannot be used with "
            "--headless");
    }
    // The virtual screen can be chosen by --headless or merely implied. "--size 800x600 --fps" is
    // refused here with --fps named as the display's option and --size as the one that chose the
    // headless screen.
    if ((o->headless || !o->headlessOption.empty()) && !o->displayOption.empty()) {
        throw UsageError(o->displayOption + " is for the display; the headless screen has none (" +
                         (o->headless ? std::string("--headless") : o->headlessOption) +
                         " chose it)");
    }
    if (display && !o->headlessOption.empty()) {
        throw UsageError(o->headlessOption + " is for the headless screen; it cannot be used " +
                         (o->sdl ? "with --sdl" : "in XScreenSaver's mode"));
    }
    if (o->sound != 0 && o->xscreensaver == XS::None) {
        throw UsageError(
            "--sound is for XScreenSaver's mode (-root, -window-id); elsewhere the "
            "configuration dialog (vok /c) sets the sound");
    }
    if (o->xscreensaver != XS::None) {
        // Any command line is refused in this mode, even "/s", because the line is set here.
        // RunsTheSaver then recognises it as the saver's switch.
        if (!o->commandLine.empty()) {
            throw UsageError(
                "XScreenSaver's mode runs the saver and takes no command line, not \"" +
                o->commandLine + "\"");
        }
        o->commandLine = "/s";
    }
}

std::string UsageText(bool display) {
    // D: only with a display host built, V: only without one (the virtual screen alone).
    enum Shown { A, D, V };
    // The limits in these texts, such as 1 to 10 for --speed, are typed out and do not follow the
    // constants above; change them together.
    static const struct {
        Shown shown;
        const char* text;
    } kLines[] = {
        {A, "Usage: vok [host options] [--] [command line]"},
        {A, "Runs the saver program; the command line is what the platform passes on to it:"},
        {A, "/s runs the saver, /c or nothing opens its configuration dialog."},
        {A, ""},
        {D, "It runs on the display ($DISPLAY); without one it ends with exit code 2."},
        {D, "--headless or an option marked [headless] runs it on a virtual screen instead;"},
        {D, "there the options marked [display] are refused."},
        {V, "It runs on a virtual screen: this vok was built without a display host."},
        {A, ""},
        {A, "Host options:"},
        {D, "  --sdl                 the display (SDL on X11), never the virtual screen"},
        {D, "  --headless            the built-in virtual screen, even with a display"},
        {V, "  --headless            the built-in virtual screen"},
        {A, "  --size WxH            [headless] virtual screen size, default 640x480"},
        {D, "  --desktop FILE        picture shown as the desktop (PNG); default: the display's"},
        {D, "                        own desktop, or a built-in one on the virtual screen"},
        {V, "  --desktop FILE        picture shown as the desktop (PNG); default: a built-in one"},
        {A, "  --windir DIR          folder holding control.ini (default: $VOK_WINDIR,"},
        {A, "                        else $XDG_CONFIG_HOME/vok, else ~/.config/vok)"},
        {A, "  --seconds S           [headless] end the run after S seconds of virtual time,"},
        {A, "                        exit code 124"},
        {A, "  --input FILE          [headless] timed input events, one a line (below)"},
        {A, "  --screenshot FILE     at the end of the run, write the screen as a PNG"},
        {A, "  --record FILE         [headless] write every shown frame, with its time, as an"},
        {A, "                        animated GIF"},
        {A, "  --timelapse N         [headless] with --record: keep one frame in N and play"},
        {A, "                        N times faster"},
        {A, "  --audio FILE          [headless] write what the sound device played as a WAV file"},
        {A, "  --realtime            [headless] pace the virtual clock to the wall clock"},
        {A, "  --speed N             the clock runs N times faster (1 to 10, default 1); on"},
        {A, "                        the virtual screen it paces --realtime only"},
        {D, "  --pixel-size N        [display] each pixel of the screen shows as N x N (1 to 3):"},
        {D, "                        the screen is the display's size divided by N"},
        {D, "  --scale N             [display] the same, 1 to 4; the later of the two wins."},
        {D, "                        Default: 1 for the saver; for the dialog, the display's"},
        {D, "                        dots per inch / 96, rounded, from 144 dpi on"},
        {D, "  --fps                 [display] show the frame rate in the bottom left corner"},
        {D, ""},
        {D, "XScreenSaver's mode (the saver as one of its hacks; it ends the saver and locks):"},
        {D, "  -root                 draw on the root window"},
        {D, "  -window-id ID         draw into the X window ID (also $XSCREENSAVER_WINDOW)"},
        {D, "  --sound LEVEL         full, limited or none; default: as set by vok /c"},
        {A, "  --module-description  print the program's module description"},
        {A, "  --help                print this text"},
        {A, ""},
        {A, "Input lines: AT EVENT, AT in seconds of virtual time since the start (decimals"},
        {A, "allowed); # starts a comment. Events:"},
        {A, "  move X Y"},
        {A, "  click X Y [left|right|middle]"},
        {A, "  key NAME      a letter, a digit, Enter, Escape, Tab, Space, Backspace, Delete,"},
        {A, "                Home, End, Left, Right, Up, Down, F1..F12, or a combination such"},
        {A, "                as Alt+F4, Shift+Tab, Ctrl+A"},
        {A, "  type TEXT     the characters of the rest of the line (a # there is typed)"},
        {A, ""},
        {A, "Exit codes: the program's own; 124 when the run was ended by --seconds or because"},
        {A, "the program waits for input that can no longer come; 2 for a bad command line,"},
        {A, "input file or output file."},
    };
    // Without a display every option is the virtual screen's: none is marked so.
    constexpr std::string_view kMark = "[headless] ";
    std::string text;
    for (const auto& line : kLines) {
        // Leaves out the lines meant for the other kind of build: V lines with a display host, D
        // lines without one.
        if (line.shown == (display ? V : D)) continue;
        std::string l = line.text;
        if (const std::size_t mark = l.find(kMark); !display && mark != std::string::npos) {
            // The mark includes its trailing blank, so the description moves left to the column
            // where the others start.
            l.erase(mark, kMark.size());
        }
        text += l + "\n";
    }
    return text;
}

}  // namespace vok::app
