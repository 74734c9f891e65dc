// The mouse on a protected saver after the prompt was refused: the saver takes the cursor's
// position afresh, so small movements keep it running and only a movement of more than 3 pixels
// from there asks again. Run in this process with the whole program on a fake host.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/shell/dialog_flows_fixture.h"

namespace {

using flows::DialogFlows;
using flows::OpenDialogs;

constexpr int kPasswordField = 107;

// The open password prompt (the dialog with the password field), or none.
HWND Prompt() {
    for (HWND d : OpenDialogs()) {
        if (GetDlgItem(d, kPasswordField)) return d;
    }
    return HWND{};
}

// What the screen shows at a probe, as one line.
std::string Look() {
    char line[96];
    const HWND prompt = Prompt();
    char field[32] = "";
    if (prompt) GetDlgItemText(prompt, kPasswordField, field, sizeof field);
    std::snprintf(line, sizeof line, "saver %s, dialogs %zu, prompt %s \"%s\"",
                  IsWindow(SaverWindow) && IsWindowVisible(SaverWindow) ? "on" : "off",
                  OpenDialogs().size(), prompt ? "open" : "none", field);
    return line;
}

enum class Refusal { Escape, CancelClicked, WrongPassword };

struct RefusalCase {
    const char* name;
    Refusal way;
    // The cursor rests on the prompt's Cancel button, so that it comes over the saver window
    // when the prompt goes; else it stays beside the prompt, where the attempt began.
    bool onThePrompt;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class MouseAfterRefusal : public DialogFlows, public ::testing::WithParamInterface<RefusalCase> {
  protected:
    // Schedules the refusal of the open prompt, `at` ms from now.
    void Refuse(DWORD at, POINT cancel) {
        switch (GetParam().way) {
            case Refusal::Escape:
                Press(at, "Escape");
                break;
            case Refusal::CancelClicked:
                Click(at, cancel);
                break;
            case Refusal::WrongPassword:
                Type(at, "wrong");
                Press(at + 50, "Enter");
                Press(at + 150, "Enter");  // the notice's OK
                break;
        }
    }
};

// The saver takes the cursor's position afresh the first time it sees the cursor after the
// refusal: when the prompt that was under the cursor goes, or at the next movement. Movements
// of 1 to 3 pixels (x and y distances summed) from there keep it running; 4 ask again.
TEST_P(MouseAfterRefusal, UpTo3PixelsKeepTheSaverRunningAndMoreAskAgain) {
    const RefusalCase& c = GetParam();
    // Protection on, no password stored: an empty entry unlocks, any other is wrong.
    PutSettings("[ScreenSaver.Vok]\r\nPWProtected=1\r\n");
    std::vector<std::string> seen;
    // The first movement only takes the cursor's position; 4 pixels from it bring the prompt.
    host.MoveAt(1000, 100, 100);
    host.MoveAt(1100, 104, 100);
    Later(1200, [&] {
        seen.push_back(Look());
        const HWND prompt = Prompt();
        ASSERT_TRUE(prompt);
        const POINT cancel = CentreOf(GetDlgItem(prompt, IDCANCEL));
        if (c.onThePrompt) host.MoveAt(host.Now() + 20, cancel.x, cancel.y);
        Refuse(100, cancel);
        Later(400, [&, cancel] {
            seen.push_back(Look());
            std::vector<POINT> moves;
            POINT from = cancel;
            if (!c.onThePrompt) {
                // 1 pixel from where the attempt began: seen for the first time since.
                from = POINT{105, 100};
                moves.push_back(from);
            }
            for (const POINT d : {POINT{1, 0}, POINT{2, 0}, POINT{2, 1}, POINT{2, -2}}) {
                moves.push_back(
                    POINT{static_cast<short>(from.x + d.x), static_cast<short>(from.y + d.y)});
            }
            DWORD at = 0;
            for (const POINT& p : moves) {
                host.MoveAt(host.Now() + (at += 100), p.x, p.y);
                Later(at + 50, [&] { seen.push_back(Look()); });
            }
            Press(at + 100, "Enter");  // the fresh prompt takes the empty entry
        });
    });

    EXPECT_EQ(RunEntry("/s"), 0);
    const std::string prompt = "saver on, dialogs 1, prompt open \"\"";
    const std::string running = "saver on, dialogs 0, prompt none \"\"";
    std::vector<std::string> expected{prompt, running, running, running, running, prompt};
    if (!c.onThePrompt) expected.insert(expected.begin() + 1, running);
    EXPECT_EQ(seen, expected);
}

const RefusalCase kRefusals[] = {
    {"EscapeOnThePrompt", Refusal::Escape, true},
    {"EscapeBesideIt", Refusal::Escape, false},
    {"CancelClicked", Refusal::CancelClicked, true},
    {"WrongPasswordOnThePrompt", Refusal::WrongPassword, true},
    {"WrongPasswordBesideIt", Refusal::WrongPassword, false},
};

INSTANTIATE_TEST_SUITE_P(Ways, MouseAfterRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
