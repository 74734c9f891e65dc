// The page's keyboard and mouse as the platform's input, the part of the screen the page shows,
// and the window list it is told.
#include "host/web/dom_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win16_user.h"

namespace {

using vok::host::Event;
using vok::web::DomKey;

// The code names the place of a key and the key value names what the layout types there. An ASCII
// letter or digit in the key value wins, so KeyQ with "a" gives 'A'. Anything else falls back to
// the place, so KeyA with "å" gives 'A' as well.
TEST(DomKeys, VirtualKeysFollowTheLayoutForLettersAndDigitsAndThePlaceForTheRest) {
    struct Case {
        // Mirrors the browser's KeyboardEvent code and key strings, which are UTF-8 here.
        const char* code;
        const char* key;
        // Zero is the answer for no known key.
        std::uint16_t vk;
    };
    // Numpad keys count up from 0x60, so Numpad7 is 0x67, and Numpad0 stays 0x60 even when its key
    // value is "Insert". Function keys count up from VK_F1, so F12 is VK_F1 + 11. The last rows
    // hold the edges: place names are matched with their case, and F0 and F25 lie outside the
    // accepted function keys.
    const Case cases[] = {
        {"KeyA", "a", 'A'},
        {"KeyA", "A", 'A'},
        {"KeyQ", "a", 'A'},  // the key labelled A of a French layout
        {"KeyA", "å", 'A'},  // a letter the layout puts there: the place decides
        {"Digit1", "1", '1'},
        {"Digit1", "&", '1'},  // a French layout's unshifted 1
        {"Numpad7", "7", 0x67},
        {"Numpad0", "Insert", 0x60},
        {"F1", "F1", VK_F1},
        {"F12", "F12", VK_F1 + 11},
        {"Enter", "Enter", VK_RETURN},
        {"NumpadEnter", "Enter", VK_RETURN},
        {"Escape", "Escape", VK_ESCAPE},
        {"Tab", "Tab", VK_TAB},
        {"Space", " ", VK_SPACE},
        {"Backspace", "Backspace", VK_BACK},
        {"ArrowLeft", "ArrowLeft", VK_LEFT},
        {"ArrowDown", "ArrowDown", VK_DOWN},
        {"AltLeft", "Alt", VK_MENU},
        {"ShiftRight", "Shift", VK_SHIFT},
        {"ControlLeft", "Control", VK_CONTROL},
        {"Slash", "/", 0xBF},
        {"Unidentified", "Unidentified", 0},
        {"", "", 0},
        {"Keya", "", 0},
        {"F0", "", 0},
        {"F25", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vok::web::VirtualKey(c.code, c.key), c.vk) << c.code << " " << c.key;
    }
}

// The part of an Event these tests compare; whatever else an Event carries is not checked here.
struct Typed {
    Event::Type type;
    std::uint16_t vk;
    // One Windows-1252 byte, or 0 in the key rows, where no character belongs to the event.
    std::uint8_t ch;
    bool alt;
};

// Order and number are kept, so a missing, extra or swapped event makes the comparison fail.
std::vector<Typed> Summary(const std::vector<Event>& events) {
    std::vector<Typed> out;
    for (const Event& e : events) out.push_back({e.type, e.vk, e.ch, e.alt});
    return out;
}

// EXPECT_EQ on two vectors of Typed compares their elements with this operator.
bool operator==(const Typed& a, const Typed& b) {
    return a.type == b.type && a.vk == b.vk && a.ch == b.ch && a.alt == b.alt;
}

// Lets a failed comparison print readable events instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Typed& t) {
    // The character is printed as a number, because a std::uint8_t would go to the stream as a raw
    // character, unreadable for control codes such as 0x1B.
    return out << "{" << static_cast<int>(t.type) << " vk " << t.vk << " ch " << int(t.ch)
               << (t.alt ? " alt" : "") << "}";
}

// A press may give both events, only one of them, or none. KeyDown carries the virtual key with a
// zero character, Char the reverse, and Alt marks both.
TEST(DomKeys, APressGivesTheKeyThenTheCharacterItTypesInWindows1252) {
    using T = Event::Type;
    struct Case {
        const char* name;
        // Filled by position: code, key, pressed, Alt, Shift, Ctrl. Rows that stop after the key
        // value rely on the defaults, a press without modifiers.
        DomKey key;
        std::vector<Typed> events;
    };
    // Ctrl turns the letter a into control code 0x01, but types nothing with the digit 2. Ctrl and
    // Alt together type nothing either, although the euro sign alone becomes the single byte 0x80
    // from its three UTF-8 bytes. The square root sign has neither a key code nor a Windows-1252
    // byte, so its list is empty.
    const Case cases[] = {
        {"a letter", {"KeyA", "a"}, {{T::KeyDown, 'A', 0, false}, {T::Char, 0, 'a', false}}},
        {"with Shift",
         {"KeyA", "A", true, false, true},
         {{T::KeyDown, 'A', 0, false}, {T::Char, 0, 'A', false}}},
        {"Alt with a letter: a system character",
         {"KeyP", "p", true, true},
         {{T::KeyDown, 'P', 0, true}, {T::Char, 0, 'p', true}}},
        {"Ctrl with a letter",
         {"KeyA", "a", true, false, false, true},
         {{T::KeyDown, 'A', 0, false}, {T::Char, 0, 0x01, false}}},
        {"Ctrl with a digit",
         {"Digit2", "2", true, false, false, true},
         {{T::KeyDown, '2', 0, false}}},
        {"Ctrl and Alt", {"KeyE", "€", true, true, false, true}, {{T::KeyDown, 'E', 0, true}}},
        {"Enter",
         {"Enter", "Enter"},
         {{T::KeyDown, VK_RETURN, 0, false}, {T::Char, 0, '\r', false}}},
        {"Tab", {"Tab", "Tab"}, {{T::KeyDown, VK_TAB, 0, false}, {T::Char, 0, '\t', false}}},
        {"Escape",
         {"Escape", "Escape"},
         {{T::KeyDown, VK_ESCAPE, 0, false}, {T::Char, 0, 0x1B, false}}},
        {"Space", {"Space", " "}, {{T::KeyDown, VK_SPACE, 0, false}, {T::Char, 0, ' ', false}}},
        {"F1 types nothing", {"F1", "F1"}, {{T::KeyDown, VK_F1, 0, false}}},
        {"an accented letter",
         {"Quote", "é"},
         {{T::KeyDown, 0xDE, 0, false}, {T::Char, 0, 0xE9, false}}},
        {"the euro sign",
         {"Digit4", "€"},
         {{T::KeyDown, '4', 0, false}, {T::Char, 0, 0x80, false}}},
        {"a character without a key code", {"", "ß"}, {{T::Char, 0, 0xDF, false}}},
        {"a character Windows-1252 lacks",
         {"KeyZ", "ž"},
         {{T::KeyDown, 'Z', 0, false}, {T::Char, 0, 0x9E, false}}},
        {"outside Windows-1252", {"", "\xE2\x88\x9A"}, {}},  // the square root sign
        {"a dead key", {"BracketLeft", "Dead"}, {{T::KeyDown, 0xDB, 0, false}}},
        {"a release", {"KeyA", "a", false}, {{T::KeyUp, 'A', 0, false}}},
        {"nothing known", {"Unidentified", "Unidentified"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Summary(vok::web::KeyEvents(c.key)), c.events) << c.name;
    }
}

TEST(DomMouse, TheThreeButtonsAndNoOthers) {
    // The browser numbers the middle button 1 and the right one 2, so the numbers do not run left,
    // right, middle.
    const std::pair<int, vok::host::MouseButton> known[] = {
        {0, vok::host::MouseButton::Left},
        {1, vok::host::MouseButton::Middle},
        {2, vok::host::MouseButton::Right},
    };
    for (const auto& [dom, expected] : known) {
        // Fresh for each row, so a call that wrote nothing could not pass on the previous row's
        // value.
        vok::host::MouseButton button{};
        ASSERT_TRUE(vok::web::MouseButtonOf(dom, &button)) << dom;
        EXPECT_EQ(button, expected) << dom;
    }
    vok::host::MouseButton button{};
    // The nearest numbers on either side of the accepted range; only the refusal is checked.
    EXPECT_FALSE(vok::web::MouseButtonOf(3, &button));
    EXPECT_FALSE(vok::web::MouseButtonOf(-1, &button));
}

// Takes edges, not a width and height. Fields not set here keep the defaults of TopLevelWindow.
vok::host::TopLevelWindow Window(int left, int top, int right, int bottom, bool visible = true) {
    vok::host::TopLevelWindow w;
    w.rect = {left, top, right, bottom};
    w.visible = visible;
    return w;
}

// The result takes the smallest left and top and the largest right and bottom of the visible
// windows, then is cut to the screen. For the dialog and the one it opened that is 50, 40, 500,
// 200.
TEST(ShownPart, TheBoxAroundTheVisibleWindowsOnTheScreen) {
    struct Case {
        const char* name;
        std::vector<vok::host::TopLevelWindow> windows;
        vok::host::Rect part;
    };
    // When nothing is left to show, the expected part is the all-zero rectangle, also for a window
    // at 900 to 1000 on a screen 800 wide, not one whose edges are crossed.
    const Case cases[] = {
        {"none", {}, {}},
        {"only hidden ones", {Window(10, 10, 100, 100, false)}, {}},
        {"a dialog", {Window(50, 40, 330, 200)}, {50, 40, 330, 200}},
        {"a dialog and the one it opened",
         {Window(50, 40, 330, 200), Window(300, 100, 500, 180)},
         {50, 40, 500, 200}},
        {"hidden ones left out",
         {Window(50, 40, 330, 200), Window(0, 0, 800, 600, false)},
         {50, 40, 330, 200}},
        {"the saver's window covers the screen", {Window(0, 0, 800, 600)}, {0, 0, 800, 600}},
        {"cut to the screen", {Window(-20, -10, 900, 700)}, {0, 0, 800, 600}},
        {"wholly off the screen", {Window(900, 0, 1000, 100)}, {}},
    };
    for (const Case& c : cases) {
        const vok::host::Rect r = vok::web::ShownPart(c.windows, 800, 600);
        // Compared edge by edge, so a failure tells which edge is off.
        EXPECT_EQ(r.left, c.part.left) << c.name;
        EXPECT_EQ(r.top, c.part.top) << c.name;
        EXPECT_EQ(r.right, c.part.right) << c.name;
        EXPECT_EQ(r.bottom, c.part.bottom) << c.name;
    }
}

// Unlike the shown part, the list keeps hidden windows and marks them as not visible.
TEST(WindowsJson, EveryWindowWithItsTitleEscaped) {
    vok::host::TopLevelWindow a = Window(1, 2, 3, 4);
    a.id = 7;
    a.active = true;
    // A quote, a backslash and a control character each need their own escape in JSON.
    a.title = "Say \"Vok\"\\\n";
    vok::host::TopLevelWindow b = Window(-5, 0, 10, 20, false);
    b.id = 8;
    b.title = "Ändern";
    EXPECT_EQ(
        vok::web::WindowsJson({a, b}),
        "[{\"id\":7,\"title\":\"Say \\\"Vok\\\"\\\\\\u000a\",\"left\":1,\"top\":2,\"right\":3,"
        "\"bottom\":4,\"visible\":true,\"active\":true},"
        "{\"id\":8,\"title\":\"Ändern\",\"left\":-5,\"top\":0,\"right\":10,\"bottom\":20,"
        "\"visible\":false,\"active\":false}]");
    EXPECT_EQ(vok::web::WindowsJson({}), "[]");
}

}  // namespace
