/*
 * Checks how a text script of timed input becomes events, how its faults are reported and how
 * seconds turn into milliseconds. Good scripts are parsed for a 640 by 480 screen and each event
 * is turned back into a line of text, so the expected stream is a plain list of strings in
 * delivery order. Bad scripts are judged by line number and a part of the message.
 */
#include "host/headless/input_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/win16_user.h"
#include "tests/support/scratch_folder.h"

namespace vok::headless {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

std::string KeyText(std::uint16_t vk) {
    switch (vk) {
        case VK_MENU:
            return "Alt";
        case VK_SHIFT:
            return "Shift";
        case VK_CONTROL:
            return "Ctrl";
        case VK_RETURN:
            return "Enter";
        case VK_TAB:
            return "Tab";
        case VK_F4:
            return "F4";
        case 0x7B:
            return "F12";
        case VK_SPACE:
            return "Space";
    }
    // Windows gives letter and digit keys the ASCII codes of the capitals and digits, so a typed
    // 'a' and 'A' both name the key A.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, char(vk));
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", vk);
    return hex;
}

// One line per event, so a table of expectations reads like the event stream.
std::string Describe(const ScriptedEvent& s) {
    using Type = host::Event::Type;
    const host::Event& e = s.event;
    std::string text = std::to_string(s.time) + " ";
    // An AtCursor event takes its place from the cursor when it is delivered, so the text says so
    // instead of printing coordinates that carry no meaning.
    auto xy = [&] {
        return s.position == ScriptedEvent::Position::AtCursor
                   ? std::string("cursor")
                   : std::to_string(e.x) + "," + std::to_string(e.y);
    };
    // Indexed by the button's enum value, so the order must follow that enum.
    const char* buttons[] = {"left", "right", "middle"};
    switch (e.type) {
        case Type::MouseMove:
            text += "move " + xy();
            if (s.position == ScriptedEvent::Position::MoveUnlessThere) text += " unless-there";
            return text;
        case Type::ButtonDown:
            return text + "down " + xy() + " " + buttons[int(e.button)];
        case Type::ButtonUp:
            return text + "up " + xy() + " " + buttons[int(e.button)];
        case Type::KeyDown:
            text += "keydown " + KeyText(e.vk);
            break;
        case Type::KeyUp:
            text += "keyup " + KeyText(e.vk);
            break;
        case Type::Char: {
            char c[12];
            // Printable ASCII appears in quotes and the rest in hex: 'p' as it is, Ctrl+C as 0x03.
            std::snprintf(c, sizeof c, e.ch >= 0x20 && e.ch < 0x7F ? "'%c'" : "0x%02X", e.ch);
            text += std::string("char ") + c;
            break;
        }
        case Type::Close:
            return text + "close";
        case Type::Quit:
            return text + "quit";
        case Type::WindowMoved:
            return text + "moved " + std::to_string(e.window) + " to " + xy();
    }
    // The flags tell what is held as the event arrives, so a Shift press already has +shift and
    // its release does not. Their order here is fixed, and the expected strings depend on it.
    if (e.alt) text += " +alt";
    if (e.shift) text += " +shift";
    if (e.ctrl) text += " +ctrl";
    return text;
}

// For scripts that should parse. It uses EXPECT because ASSERT cannot be used in a function that
// returns a value; after a failure the caller still compares what was collected.
std::vector<std::string> Parse(const std::string& script) {
    std::vector<ScriptedEvent> events;
    ScriptError error;
    EXPECT_TRUE(ParseInputScript(script, 640, 480, &events, &error))
        << "line " << error.line << ": " << error.message;
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(Describe(e));
    return out;
}

struct GoodCase {
    const char* script;
    std::vector<std::string> events;
};

// A click becomes three events at one time: a move that is skipped if the cursor is there already,
// the press, and a release wherever the cursor is by then. In a key combination modifiers go down
// first and up last, and a character follows the key press only if the key makes one: Alt+P gives
// 'p', Alt+F4 none.
TEST(InputScript, LinesBecomeTimedEvents) {
    // Output is sorted by time, with equal times in script order: lines at 2, 1 and 1 seconds come
    // out as 1000, 1000 and 2000, the two at 1000 as written.
    const GoodCase cases[] = {
        {"1 move 10 20\n", {"1000 move 10,20"}},
        {"0.5 click 5 6\n",
         {"500 move 5,6 unless-there", "500 down 5,6 left", "500 up cursor left"}},
        {"2.25 CLICK 1 2 Right\n",
         {"2250 move 1,2 unless-there", "2250 down 1,2 right", "2250 up cursor right"}},
        {"0 click 1 2 middle",
         {"0 move 1,2 unless-there", "0 down 1,2 middle", "0 up cursor middle"}},
        {"1 key a\n", {"1000 keydown A", "1000 char 'a'", "1000 keyup A"}},
        {"1 key Shift+a\n",
         {"1000 keydown Shift +shift", "1000 keydown A +shift", "1000 char 'A' +shift",
          "1000 keyup A +shift", "1000 keyup Shift"}},
        {"3 key alt+f4\n",
         {"3000 keydown Alt +alt", "3000 keydown F4 +alt", "3000 keyup F4 +alt", "3000 keyup Alt"}},
        {"0 key Alt+P",
         {"0 keydown Alt +alt", "0 keydown P +alt", "0 char 'p' +alt", "0 keyup P +alt",
          "0 keyup Alt"}},
        {"0 key Ctrl+C",
         {"0 keydown Ctrl +ctrl", "0 keydown C +ctrl", "0 char 0x03 +ctrl", "0 keyup C +ctrl",
          "0 keyup Ctrl"}},
        {"0 key Shift+Tab",
         {"0 keydown Shift +shift", "0 keydown Tab +shift", "0 char 0x09 +shift",
          "0 keyup Tab +shift", "0 keyup Shift"}},
        {"0 key Enter", {"0 keydown Enter", "0 char 0x0D", "0 keyup Enter"}},
        {"0 key F12", {"0 keydown F12", "0 keyup F12"}},
        {"0 key Alt", {"0 keydown Alt +alt", "0 keyup Alt"}},
        {"0 key 7", {"0 keydown 7", "0 char '7'", "0 keyup 7"}},
        {"0 type a!",
         {"0 keydown A", "0 char 'a'", "0 keyup A", "0 keydown Shift +shift", "0 keydown 1 +shift",
          "0 char '!' +shift", "0 keyup 1 +shift", "0 keyup Shift"}},
        // The text is the rest of the line as it is; a # in it is typed.
        {"0 type  #\n",
         {"0 keydown Shift +shift", "0 keydown 3 +shift", "0 char '#' +shift", "0 keyup 3 +shift",
          "0 keyup Shift"}},
        // A character with no key on the layout comes alone.
        {"0 type \xC3\xA9", {"0 char 0xE9"}},
        // Comments, blank lines, CRLF line ends, and lines out of time order.
        {"# script\r\n\r\n   \n2 move 1 1 # there\r\n1 move 2 2\n1 move 3 3\n",
         {"1000 move 2,2", "1000 move 3,3", "2000 move 1,1"}},
        {"0 move 0 0\n0 move 639 479", {"0 move 0,0", "0 move 639,479"}},
    };
    for (const GoodCase& c : cases) {
        EXPECT_THAT(Parse(c.script), ElementsAreArray(c.events)) << c.script;
    }
}

struct BadCase {
    const char* script;
    int line;
    const char* message;
};

TEST(InputScript, BadLinesAreReportedWithTheirNumber) {
    // Limits sit right beside accepted values: X 639 is allowed and 640 is not. The bytes E4 B8 AD
    // are valid UTF-8, (4 << 12) + (0x38 << 6) + 0x2D = U+4E2D, so the message can name the
    // character; a lone C3 lacks its second byte and names none.
    const BadCase cases[] = {
        {"x move 1 1", 1, "bad time \"x\""},
        {"1 move 1 1\n-1 move 1 1", 2, "bad time \"-1\""},
        {"1.2345 move 1 1", 1, "bad time"},
        {"1. move 1 1", 1, "bad time"},
        {"99999999 move 1 1", 1, "bad time"},
        {"1", 1, "missing event"},
        {"1 # nothing", 1, "missing event"},
        {"\n\n1 jump 1 1", 3, "unknown event \"jump\""},
        {"1 move 1", 1, "move needs X and Y"},
        {"1 move 1 2 3", 1, "move needs X and Y"},
        {"1 move a 2", 1, "bad X \"a\""},
        {"1 move 2 2.5", 1, "bad Y \"2.5\""},
        {"1 move 640 0", 1, "X 640 is off the screen (0..639)"},
        {"1 move 0 -1", 1, "Y -1 is off the screen (0..479)"},
        {"1 click 1 1 side", 1, "unknown button \"side\""},
        {"1 click 1", 1, "click needs X and Y"},
        {"1 key", 1, "key needs one key name"},
        {"1 key Hyper+A", 1, "unknown key \"Hyper+A\""},
        {"1 key F13", 1, "unknown key \"F13\""},
        {"1 key F0", 1, "unknown key"},
        {"1 key Alt+", 1, "unknown key"},
        {"1 type", 1, "type needs text"},
        {"1 type \xE4\xB8\xAD", 1, "character U+4E2D cannot be typed"},
        {"1 type \xC3", 1, "not valid UTF-8"},
        {"1 type \xC0\xAF", 1, "not valid UTF-8"},  // an overlong form of '/'
    };
    for (const BadCase& c : cases) {
        std::vector<ScriptedEvent> events;
        ScriptError error;
        EXPECT_FALSE(ParseInputScript(c.script, 640, 480, &events, &error)) << c.script;
        EXPECT_EQ(error.line, c.line) << c.script;
        EXPECT_THAT(error.message, HasSubstr(c.message)) << c.script;
    }
}

TEST(InputScript, FileErrorsNameTheFileAndLine) {
    test::ScratchFolder folder;
    const std::string path = folder.File("input.txt");
    test::WriteFile(path, "0 move 1 1\n# fine so far\n1 move 1 1 1\n");
    std::vector<ScriptedEvent> events;
    std::string error;
    EXPECT_FALSE(ReadInputScript(path, 640, 480, &events, &error));
    EXPECT_EQ(error, path + ":3: move needs X and Y");

    EXPECT_FALSE(ReadInputScript(folder.File("missing.txt"), 640, 480, &events, &error));
    EXPECT_EQ(error, folder.File("missing.txt") + ": No such file or directory");
}

// The largest accepted value is 4000000 seconds, or 4,000,000,000 ms, which fits 32 unsigned bits
// (4,294,967,295). 4000001 would fit too but is refused, so the limit is that round number.
TEST(InputScript, SecondsToMilliseconds) {
    // Digits may be missing before the point but not altogether; leading zeros are decimal, so 007
    // is seven seconds. Signs, exponents, commas and a fourth decimal are refused.
    const struct {
        const char* text;
        bool ok;
        std::uint32_t ms;
    } cases[] = {
        {"0", true, 0},        {"12", true, 12000},
        {"0.5", true, 500},    {"1.25", true, 1250},
        {"1.001", true, 1001}, {".5", true, 500},
        {"007", true, 7000},   {"4000000", true, 4000000000u},
        {"", false, 0},        {".", false, 0},
        {"1e3", false, 0},     {"+1", false, 0},
        {"1.0001", false, 0},  {"4000001", false, 0},
        {"1,5", false, 0},
    };
    for (const auto& c : cases) {
        // None of the cases expects 12345, so a conversion that reports success and stores nothing
        // is caught, even for 0.
        std::uint32_t ms = 12345;
        EXPECT_EQ(ParseSeconds(c.text, &ms), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(ms, c.ms) << c.text;
        }
    }
}

}  // namespace
}  // namespace vok::headless
