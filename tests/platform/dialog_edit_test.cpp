// The single-line edit control: typing within the limit and the width, password masking,
// the editing keys, the selection, and what the parent hears.
#include "platform/text/internal.h"
#include "tests/platform/dialog_fixture.h"

namespace vok::test {
namespace {

enum : int { kPlain = 10, kPassword = 11, kScrolling = 12 };

// The three fields have the same size and differ only in style, so their behaviour and even their
// pixels can be compared. A test assigns setUp before running the dialog, and the handler calls it
// during WM_INITDIALOG.
class EditControl : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        Templates({Dialog({Edit(kPlain, 5, 5), Edit(kPassword, 5, 25, ES_PASSWORD),
                           Edit(kScrolling, 5, 45, ES_AUTOHSCROLL),
                           Button("OK", IDOK, 5, 70, BS_DEFPUSHBUTTON)})});
        // setUp is read when the message arrives, not when the handler is installed, so a test may
        // change it between runs.
        OnDialog() = [this](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
            if (m != WM_INITDIALOG) return FALSE;
            if (setUp) setUp(d);
            // FALSE keeps a focus that setUp has already placed inside the dialog; TRUE lets the
            // dialog manager choose the first control.
            return GetFocus() && IsChild(d, GetFocus()) ? FALSE : TRUE;
        };
    }
    static std::string TextIn(HWND d, int id) {
        // Longer text would be cut to 511 characters, so the test with 30000 characters asks for
        // the length instead.
        char buffer[512];
        GetDlgItemText(d, id, buffer, sizeof buffer);
        return buffer;
    }
    static std::vector<Press> Typing(const std::string& text) {
        std::vector<Press> out;
        for (char c : text) {
            // Letter keys have the code of the capital, so 'a' becomes key 'A' with character 'a'.
            // The cast keeps toupper from getting a negative value.
            const WORD vk = static_cast<WORD>(std::toupper(static_cast<unsigned char>(c)));
            out.push_back({vk, false, false, static_cast<unsigned char>(c)});
        }
        return out;
    }
    // Notifications of one control, in order.
    static std::vector<WORD> Notes(int id) {
        std::vector<WORD> codes;
        for (const Command& c : Commands()) {
            if (c.id == id) codes.push_back(c.code);
        }
        return codes;
    }
    // May be left empty; the handler then skips it.
    std::function<void(HWND)> setUp;
};

TEST_F(EditControl, CharactersBeyondTheLimitAreRefusedWithABeepAndEnMaxText) {
    struct Case {
        int id;
        WPARAM limit;  // 0: as made
        std::string preset;
        std::string typed;
        std::size_t kept;  // length after typing
    };
    // Two below the default limit, so of "abc" the first two characters are kept and the third is
    // refused.
    const std::string full(29998, 'i');
    const Case cases[] = {
        {kPlain, 5, "", "abcdefg", 5},
        {kPassword, 3, "", "abcd", 3},
        {kScrolling, 0, full, "abc", 30000},  // the default limit
        {kScrolling, 4, "ab", "cde", 4},
    };
    for (const Case& c : cases) {
        // The fixture clears the log once per test, but this loop runs one dialog per case.
        Commands().clear();
        setUp = [&](HWND d) {
            SetFocus(GetDlgItem(d, c.id));
            if (c.limit) SendDlgItemMessage(d, c.id, EM_LIMITTEXT, c.limit, 0);
            SetDlgItemText(d, c.id, c.preset.c_str());
            // A start of -1 drops the selection. It comes last so that the typed characters add to
            // the preset instead of replacing it.
            SendDlgItemMessage(d, c.id, EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0xFFFF));
        };
        // The counter runs on across cases, so only the difference is compared.
        const int beeps = dialog::BeepCount();
        const auto lengths = Presses(Typing(c.typed), [&](HWND d) {
            return static_cast<std::size_t>(SendDlgItemMessage(d, c.id, WM_GETTEXTLENGTH, 0, 0));
        });
        // For the first case 0 + 7 - 5 = 2 refused characters, each of which must give one beep
        // and one EN_MAXTEXT.
        const std::size_t refused = c.preset.size() + c.typed.size() - c.kept;
        EXPECT_EQ(lengths.back(), c.kept) << c.typed;
        EXPECT_EQ(static_cast<std::size_t>(dialog::BeepCount() - beeps), refused) << c.typed;
        const std::vector<WORD> notes = Notes(c.id);
        EXPECT_EQ(static_cast<std::size_t>(std::count(notes.begin(), notes.end(), EN_MAXTEXT)),
                  refused);
    }
}

TEST_F(EditControl, WithoutAutomaticScrollingOnlyWhatFitsIsAccepted) {
    struct Case {
        int id;
        char typed;
        char shown;  // what each character draws as
    };
    // The password case types a letter but is measured in asterisks: the field has to judge the
    // width by what it draws, not by what it holds.
    const Case cases[] = {{kPlain, 'w', 'w'}, {kPassword, 'i', '*'}};
    const auto measure = [](const std::string& s) {
        return text::MeasureText(gdi::kDialogFont, s.c_str(), static_cast<int>(s.size())).cx;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::size_t kept = 0;
        int width = 0;
        setUp = [&](HWND d) { SetFocus(GetDlgItem(d, c.id)); };
        const std::string typed(40, c.typed);
        // The probe overwrites its results after each key, so the values left at the end are those
        // after the last character.
        Presses(Typing(typed), [&](HWND d) {
            kept = TextIn(d, c.id).size();
            RECT client;
            GetClientRect(GetDlgItem(d, c.id), &client);
            width = client.right;
            return 0;
        });
        // This shows that 40 characters were enough to fill the field; otherwise the checks below
        // would prove nothing about the width.
        ASSERT_LT(kept, typed.size());
        // Everything accepted fits between the margins; one more character would not.
        EXPECT_LE(measure(std::string(kept, c.shown)), width - 4);
        EXPECT_GT(measure(std::string(kept + 1, c.shown)), width - 4);
    }

    std::string scrolled;
    const std::string typed(40, 'w');
    setUp = [](HWND d) { SetFocus(GetDlgItem(d, kScrolling)); };
    Presses(Typing(typed), [&](HWND d) {
        scrolled = TextIn(d, kScrolling);
        return 0;
    });
    // With ES_AUTOHSCROLL the same 40 wide characters are all kept, although they do not fit.
    EXPECT_EQ(scrolled, typed);
}

// The masked characters can be counted: one separate mark for each, drawn where the control
// measures them.
TEST_F(EditControl, EachMaskedCharacterIsAMarkOfItsOwn) {
    setUp = [](HWND d) {
        SetDlgItemText(d, kPassword, "Secret");
        // With the focus on OK, the field shows no caret or selection that could count as ink.
        SetFocus(GetDlgItem(d, IDOK));
    };
    std::vector<std::pair<int, int>> runs;  // columns with ink, from the client's left
    // Presses calls the probe only after a key, so one is needed that leaves the field's text
    // alone.
    Presses({{VK_F10}}, [&](HWND d) {
        const HWND e = GetDlgItem(d, kPassword);
        RECT client;
        GetClientRect(e, &client);
        POINT origin{0, 0};
        // ScreenAt reads screen pixels, so client positions are shifted by this origin.
        ClientToScreen(e, &origin);
        for (int x = 0; x < client.right; ++x) {
            bool inked = false;
            for (int y = 0; y < client.bottom; ++y)
                inked |= ScreenAt(origin.x + x, origin.y + y) == 0;
            if (!inked) continue;
            // A column next to the last inked one extends its run, any other starts a new one: ink
            // in columns 4, 5, 6 and 9 gives {4, 6} and {9, 9}.
            if (!runs.empty() && runs.back().second == x - 1) {
                runs.back().second = x;
            } else {
                runs.emplace_back(x, x);
            }
        }
        return 0;
    });
    // One run for each letter of "Secret". Marks that touched would merge and give fewer; a mark
    // with a gap inside would give more.
    ASSERT_EQ(runs.size(), 6u);
    const int advance = text::MeasureText(gdi::kDialogFont, "*", 1).cx;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        // Mark 2, for example, belongs to the cell starting at 2 + 2 * advance. The strict
        // comparison below also wants that cell's first column blank, which keeps neighbours
        // apart.
        const int cell = 2 + static_cast<int>(i) * advance;  // after the control's margin
        EXPECT_GT(runs[i].first, cell);
        EXPECT_LT(runs[i].second, cell + advance);
    }
}

TEST_F(EditControl, APasswordShowsAsManyAsterisksAndKeepsItsText) {
    // The same characters typed as "*" into the plain field must give the same pixels.
    setUp = [](HWND d) {
        SetDlgItemText(d, kPassword, "Secret");
        SetDlgItemText(d, kPlain, "******");
        SetFocus(GetDlgItem(d, IDOK));
    };
    bool same = false;
    std::string kept;
    Presses({{VK_F10}}, [&](HWND d) {
        // Both rectangles include the border and have the same size, so one pair of offsets serves
        // both fields.
        const RECT a = ScreenRect(GetDlgItem(d, kPlain)), b = ScreenRect(GetDlgItem(d, kPassword));
        same = true;
        int ink = 0;
        for (int y = 0; y < a.bottom - a.top; ++y) {
            for (int x = 0; x < a.right - a.left; ++x) {
                const std::uint32_t p = ScreenAt(a.left + x, a.top + y);
                same = same && p == ScreenAt(b.left + x, b.top + y);
                ink += p == 0;
            }
        }
        // Two empty fields would also be equal. The right side counts the corners twice, so it is
        // no less than a one-pixel border, and exceeding it takes ink from the text.
        EXPECT_GT(ink, 2 * (a.right - a.left) + 2 * (a.bottom - a.top));  // more than the border
        kept = TextIn(d, kPassword);
        return 0;
    });
    EXPECT_TRUE(same);
    EXPECT_EQ(kept, "Secret");
}

TEST_F(EditControl, EditingKeysAndTheSelection) {
    constexpr WORD kBack = VK_BACK;
    struct Case {
        const char* what;
        std::vector<Press> keys;
        std::string text;
        LRESULT selection;
    };
    const Press end{VK_END}, home{VK_HOME}, left{VK_LEFT}, right{VK_RIGHT};
    // Backspace carries its character as well as its key; Delete is a key alone.
    const Press back{kBack, false, false, '\b'}, del{VK_DELETE};
    const Press shiftLeft{VK_LEFT, false, true}, shiftHome{VK_HOME, false, true},
        shiftEnd{VK_END, false, true};
    const Press x{'X', false, true, 'X'};
    // The selection has its start in the low word and its end in the high word, whichever way it
    // was made: End and two Shift+Left give (3, 5). Typing in the middle goes from 5 back to 3,
    // and the X moves the caret to 4. Shift+Home from 4 selects "hell", so Delete leaves "o".
    const Case cases[] = {
        {"Backspace at the end", {end, back}, "hell", MAKELONG(4, 4)},
        {"Delete at the start", {home, del}, "ello", MAKELONG(0, 0)},
        {"Backspace at the start does nothing", {home, back}, "hello", MAKELONG(0, 0)},
        {"Delete at the end does nothing", {end, del}, "hello", MAKELONG(5, 5)},
        {"typing in the middle", {end, left, left, x}, "helXlo", MAKELONG(4, 4)},
        {"Shift+Left selects", {end, shiftLeft, shiftLeft}, "hello", MAKELONG(3, 5)},
        {"Backspace deletes the selection",
         {end, shiftLeft, shiftLeft, back},
         "hel",
         MAKELONG(3, 3)},
        {"typing replaces the selection", {home, shiftEnd, x}, "X", MAKELONG(1, 1)},
        {"Shift+Home from the middle", {end, left, shiftHome, del}, "o", MAKELONG(0, 0)},
        {"Left collapses a selection to its start",
         {end, shiftLeft, shiftLeft, left},
         "hello",
         MAKELONG(3, 3)},
        {"Right collapses it to its end", {home, shiftEnd, right}, "hello", MAKELONG(5, 5)},
        {"tabbing in selects everything",
         {{VK_TAB}, {VK_TAB, false, true}},
         "hello",
         MAKELONG(0, 5)},
    };
    for (const Case& c : cases) {
        // Apart from the tabbing case, each case begins with Home or End and so does not depend on
        // where SetFocus leaves the caret.
        setUp = [](HWND d) {
            SetDlgItemText(d, kPlain, "hello");
            SetFocus(GetDlgItem(d, kPlain));
        };
        const auto seen = Presses(c.keys, [](HWND d) {
            return std::make_pair(TextIn(d, kPlain),
                                  SendDlgItemMessage(d, kPlain, EM_GETSEL, 0, 0));
        });
        EXPECT_EQ(seen.back().first, c.text) << c.what;
        EXPECT_EQ(seen.back().second, c.selection) << c.what;
    }
}

TEST_F(EditControl, SetSelAndGetSel) {
    struct Case {
        WORD start, end;
        LRESULT expect;
    };
    // Positions beyond the text are cut to its length of 5, and a start above the end is swapped,
    // so {4, 1} selects 1 to 4.
    const Case cases[] = {
        {1, 3, MAKELONG(1, 3)}, {0, 0xFFFF, MAKELONG(0, 5)}, {4, 1, MAKELONG(1, 4)},
        {9, 9, MAKELONG(5, 5)}, {0xFFFF, 0, MAKELONG(2, 2)},  // -1 drops the selection
    };
    Later(10, [&] {
        const HWND e = GetDlgItem(CurrentDialog(), kPlain);
        SetWindowText(e, "hello");
        for (const Case& c : cases) {
            // Each case starts from the selection 0 to 2. That is why dropping it in the last case
            // leaves the caret at 2.
            SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 2));
            SendMessage(e, EM_SETSEL, 0, MAKELPARAM(c.start, c.end));
            EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), c.expect) << c.start << " " << c.end;
        }
        // Room for three characters and the terminator; the returned length leaves the terminator
        // out.
        char small[4];
        EXPECT_EQ(GetWindowText(e, small, sizeof small), 3);
        EXPECT_STREQ(small, "hel");
        EndDialog(CurrentDialog(), 1);
    });
    Run(1);
}

TEST_F(EditControl, TheParentHearsFocusAndEveryChangeInOrder) {
    setUp = [](HWND d) { SetFocus(GetDlgItem(d, kPlain)); };
    HWND edit;
    Presses({{'A', false, false, 'a'}, {VK_BACK, false, false, '\b'}, {VK_LEFT}, {VK_TAB}},
            [&](HWND d) { return edit = GetDlgItem(d, kPlain); });
    // EN_SETFOCUS comes from setUp, the two pairs from typing and from Backspace, and EN_KILLFOCUS
    // from Tab. Left only moves the caret and must report nothing.
    EXPECT_EQ(Notes(kPlain), (std::vector<WORD>{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_UPDATE,
                                                EN_CHANGE, EN_KILLFOCUS}));
    for (const Command& c : Commands()) {
        if (c.id == kPlain) {
            EXPECT_EQ(c.control, edit);
        }
    }
}

TEST_F(EditControl, AClickPlacesTheInsertionPoint) {
    setUp = [](HWND d) { SetDlgItemText(d, kPlain, "abcdef"); };
    std::string after;
    Later(10, [&] {
        const HWND e = GetDlgItem(CurrentDialog(), kPlain);
        // The point lies on the boundary between c and d: the margin of 2 plus the width of "abc".
        POINT p{2 + text::MeasureText(gdi::kDialogFont, "abc", 3).cx, 5};
        ClientToScreen(e, &p);
        Click(0, p);
        // The delay lets the loop handle the press and release first. The X then goes in at the
        // caret; had the click left a selection, X would have replaced it.
        Later(10, [&, e] {
            EXPECT_EQ(GetFocus(), e);
            SendMessage(e, WM_CHAR, 'X', 0);
            after = TextOf(e);
            EndDialog(CurrentDialog(), 1);
        });
    });
    Run(1);
    EXPECT_EQ(after, "abcXdef");
}

}  // namespace
}  // namespace vok::test
