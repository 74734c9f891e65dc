// The single-line edit control's text, insertion point and selection, apart from drawing.
#pragma once

#include <algorithm>
#include <string>

namespace vok::dialog {

constexpr int kDefaultEditLimit = 30000;
constexpr int kMaxEditLimit = 65535;

class EditText {
  public:
    const std::string& Text() const { return text_; }
    int Caret() const { return caret_; }
    int Anchor() const { return anchor_; }
    int SelStart() const { return std::min(anchor_, caret_); }
    int SelEnd() const { return std::max(anchor_, caret_); }
    bool HasSelection() const { return anchor_ != caret_; }
    int Limit() const { return limit_; }
    int Length() const { return static_cast<int>(text_.size()); }

    void SetLimit(int limit) { limit_ = limit <= 0 ? kMaxEditLimit : limit; }
    // Replaces everything, whatever the limit; the insertion point goes to the start.
    void SetText(const std::string& text);
    // Positions beyond the end mean the end.
    void Select(int anchor, int caret);
    void MoveTo(int position, bool extend);

    // What the text would become if `chars` replaced the selection, and whether the limit
    // allows it.
    std::string WithReplaced(const std::string& chars) const;
    bool WithinLimit(const std::string& chars) const;
    // Replaces the selection; the insertion point follows the new characters.
    void Replace(const std::string& chars);
    // Backspace and Delete: the selection, or one character before or after the insertion
    // point. False when there was nothing to delete.
    bool DeleteBack();
    bool DeleteForward();

    // The word around a position (runs of blanks and of other characters).
    void SelectWordAt(int position);

  private:
    int Clamp(int position) const;

    std::string text_;
    int caret_ = 0;
    int anchor_ = 0;
    int limit_ = kDefaultEditLimit;
};

}  // namespace vok::dialog
