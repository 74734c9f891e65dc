// The edit control's text model: replacing the selection, deleting, moving the insertion point.
#include "platform/dialog/control_edit_text.h"

#include <algorithm>

namespace vok::dialog {

// Keeps the insertion point and the anchor between 0 and the text length, which the erasing and
// replacing below depend on. The selection is the span between the two, in either order, and is
// empty when they are equal.
int EditText::Clamp(int position) const {
    return std::clamp(position, 0, Length());
}

void EditText::SetText(const std::string& text) {
    text_ = text;
    caret_ = anchor_ = 0;
}

void EditText::Select(int anchor, int caret) {
    anchor_ = Clamp(anchor);
    caret_ = Clamp(caret);
}

void EditText::MoveTo(int position, bool extend) {
    caret_ = Clamp(position);
    if (!extend) anchor_ = caret_;
}

std::string EditText::WithReplaced(const std::string& chars) const {
    std::string out = text_;
    out.replace(static_cast<std::size_t>(SelStart()),
                static_cast<std::size_t>(SelEnd() - SelStart()), chars);
    return out;
}

bool EditText::WithinLimit(const std::string& chars) const {
    // The selected characters are subtracted because they will be replaced: 10 characters with 4
    // selected and 2 new ones make 8.
    const long long after = static_cast<long long>(Length()) - (SelEnd() - SelStart()) +
                            static_cast<long long>(chars.size());
    return after <= limit_;
}

void EditText::Replace(const std::string& chars) {
    // The start is saved first, since SelStart depends on positions that are about to change.
    const int start = SelStart();
    text_ = WithReplaced(chars);
    caret_ = anchor_ = start + static_cast<int>(chars.size());
}

bool EditText::DeleteBack() {
    if (HasSelection()) {
        Replace("");
        return true;
    }
    if (caret_ == 0) return false;
    text_.erase(static_cast<std::size_t>(caret_ - 1), 1);
    // The anchor moves too, so no selection appears.
    anchor_ = --caret_;
    return true;
}

bool EditText::DeleteForward() {
    if (HasSelection()) {
        Replace("");
        return true;
    }
    if (caret_ >= Length()) return false;
    text_.erase(static_cast<std::size_t>(caret_), 1);
    return true;
}

void EditText::SelectWordAt(int position) {
    const int at = Clamp(position);
    if (text_.empty()) return Select(0, 0);
    // A position at the very end has no character, so the last one is used. In "ab  cd", position
    // 3 selects the blanks from 2 to 4.
    const int probe = std::min(at, Length() - 1);
    const bool blank = text_[static_cast<std::size_t>(probe)] == ' ';
    auto same = [&](int i) { return (text_[static_cast<std::size_t>(i)] == ' ') == blank; };
    int start = probe, end = probe;
    while (start > 0 && same(start - 1)) --start;
    while (end < Length() && same(end)) ++end;
    Select(start, end);
}

}  // namespace vok::dialog
