/*
 * Implements the text field's editing rules on plain state. The caret is the number of characters
 * before it, the selection is the count of characters before it plus its length, and the visible
 * range holds 1-based character indices. Key, character and mouse commands change this state and
 * report whether a repaint is needed. UpdateVisibleRange scrolls the range to keep the caret in
 * view, and BuildPrintStrings, CaretIndexAt and CaretX turn the state into drawing positions.
 * Every width comes from the injected text-width function, and every cut, copy or paste goes
 * through the clipboard object.
 */
#include "kit/edit_model.h"

#include "kit/nl_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kit {

EditModel::EditModel(TextWidthFunction textWidth, BeepFunction beep, EditClipboard* clipboard)
    : textWidth_(std::move(textWidth)), beep_(std::move(beep)), clipboard_(clipboard) {}

// On "abcde", Sub(0, 3) is "abc", Sub(4, 9) is "de" and Sub(4, 2) is empty.
std::string EditModel::Sub(int first, int last) const {
    // Positions are not re-validated when Text shrinks, so any range may come here.
    first = std::max(first, 1);
    last = std::min(last, Length());
    if (last < first) return {};
    return FText.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

// Only the text changes; the caret, selection and visible range keep their values.
bool EditModel::SetText(const std::string& text) {
    if (text == FText) return false;
    FText = text;
    return true;
}

void EditModel::RemoveSelection() {
    // Keeps the FSelStart characters before the selection and everything after it. "abcdef" with
    // FSelStart 2 and FSelLength 2 becomes "abef", with the caret at 2.
    FText = Sub(1, FSelStart) + Sub(FSelStart + FSelLength + 1, Length());
    FCaretPos = FSelStart;
    ClearSelection();
}

void EditModel::SelectAll() {
    FSelStart = 0;
    FSelLength = Length();
    FCaretPos = Length();
}

bool EditModel::Char(unsigned char c) {
    // Backspace removes the selection, or else the character before the caret. "abc" with the
    // caret at 2 keeps characters 1 and 3, giving "ac" with the caret at 1. At caret 0 nothing is
    // removed, yet true is still returned.
    if (c == 8) {
        if (FSelLength > 0) {
            RemoveSelection();
        } else {
            if (FCaretPos == Length())
                FText = Sub(1, Length() - 1);
            else if (FCaretPos > 0)
                FText = Sub(1, FCaretPos - 1) + Sub(FCaretPos + 1, Length());
            FCaretPos = std::max(FCaretPos - 1, 0);
        }
        return true;
    }
    if (c < 32) return false; // Tab, Enter and every other control code
    // Typing over a selection replaces it. The text cannot grow that way, so MaxLength is not
    // checked.
    if (FSelLength > 0) {
        FText = Sub(1, FSelStart) + static_cast<char>(c) + Sub(FSelStart + FSelLength + 1, Length());
        FCaretPos = FSelStart + 1;
        ClearSelection();
    } else if (MaxLength != 0 && Length() >= MaxLength) {
        // A full field only beeps, but the call still reports a repaint.
        if (beep_) beep_();
    } else {
        FText = Sub(1, FCaretPos) + static_cast<char>(c) + Sub(FCaretPos + 1, Length());
        ++FCaretPos;
    }
    return true;
}

void EditModel::Paste() {
    // Paste is reached only through KeyDown, which has checked that clipboard_ is set and holds
    // text.
    const std::string p = clipboard_->GetText();
    const int pasted = static_cast<int>(p.size());
    if (FSelLength > 0) {
        std::string text = Sub(1, FSelStart) + p + Sub(FSelStart + FSelLength + 1, Length());
        // If the result would exceed MaxLength, the whole paste is refused with a beep; nothing is
        // cut to fit.
        if (MaxLength != 0 && static_cast<int>(text.size()) > MaxLength) {
            if (beep_) beep_();
            return;
        }
        FText = std::move(text);
        // The caret ends after the pasted text.
        FCaretPos = FSelStart + pasted;
        ClearSelection();
    } else {
        if (MaxLength != 0 && Length() + pasted > MaxLength) {
            if (beep_) beep_();
            return;
        }
        FText = Sub(1, FCaretPos) + p + Sub(FCaretPos + 1, Length());
        FCaretPos += pasted;
    }
}

bool EditModel::KeyDown(unsigned key, bool shift, bool ctrl) {
    switch (key) {
    case editkey::Left:
        if (shift) {
            // With no selection, Shift+Left first makes the caret the selection's start. The
            // selection then grows leftward when the caret passes FSelStart, and otherwise shrinks
            // from the right. For example, caret 3 with no selection gives FSelStart 3; moving to
            // 2 then gives FSelStart 2 and FSelLength 1.
            if (FSelLength == 0) FSelStart = FCaretPos;
            if (FCaretPos > 0) {
                --FCaretPos;
                if (FCaretPos < FSelStart) {
                    FSelStart = FCaretPos;
                    ++FSelLength;
                } else {
                    --FSelLength;
                }
            }
        } else if (ctrl) {
            // Shift takes precedence over Ctrl. Ctrl+Left moves the caret to the start and leaves
            // any selection as it is.
            FCaretPos = 0;
        } else {
            ClearSelection();
            if (FCaretPos > 0) --FCaretPos;
        }
        return true;
    case editkey::Right:
        if (shift) {
            if (FSelLength == 0) FSelStart = FCaretPos;
            if (FCaretPos < Length()) {
                ++FCaretPos;
                // Continuing the Left example (caret 2, FSelStart 2, FSelLength 1): caret 3 is not
                // past the selection's end 3, so the selection shrinks from the left to FSelStart
                // 3, FSelLength 0.
                if (FSelStart + FSelLength < FCaretPos) {
                    ++FSelLength;
                } else {
                    ++FSelStart;
                    --FSelLength;
                }
            }
        } else if (ctrl) {
            FCaretPos = Length();
        } else {
            ClearSelection();
            if (FCaretPos < Length()) ++FCaretPos;
        }
        return true;
    case editkey::Home:
        FCaretPos = 0;
        ClearSelection();
        return true;
    case editkey::End:
        FCaretPos = Length();
        ClearSelection();
        return true;
    case editkey::Delete:
        if (FSelLength > 0) {
            RemoveSelection();
            return true;
        }
        if (FCaretPos < Length()) {
            // Removes character FCaretPos + 1, the one after the caret, and the caret stays put.
            // "abc" with the caret at 1 gives "ac".
            FText = Sub(1, FCaretPos) + Sub(FCaretPos + 2, Length());
            return true;
        }
        // At the end there is nothing to delete, so no repaint is needed.
        return false;
    case editkey::C:
        if (ctrl && FSelLength > 0 && clipboard_) clipboard_->SetText(Sub(FSelStart + 1, FSelStart + FSelLength));
        // Copying leaves the field unchanged, so it asks for no repaint.
        return false;
    case editkey::V:
        if (ctrl && clipboard_ && clipboard_->HasText()) {
            Paste();
            // Returns true even when Paste refused the text for exceeding MaxLength.
            return true;
        }
        return false;
    case editkey::X:
        if (ctrl && FSelLength > 0) {
            // Without a clipboard the selection is still removed.
            if (clipboard_) clipboard_->SetText(Sub(FSelStart + 1, FSelStart + FSelLength));
            RemoveSelection();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool EditModel::MouseDown(int x, int y, bool shift) {
    const bool inTextArea = x >= Margin && x < Width - Margin && y >= Margin && y < Height - Margin;
    // Clicks in the margin are ignored.
    if (!inTextArea) return false;
    if (shift) {
        // Shift+click selects between the current caret and the click, whatever was selected
        // before, and moves the caret to the click.
        const int a = CaretIndexAt(x);
        if (a == FCaretPos) return false;
        FSelStart = std::min(FCaretPos, a);
        FSelLength = std::abs(FCaretPos - a);
        FCaretPos = a;
        return true;
    }
    // A plain click places the caret and starts a drag anchored there. MouseMove and MouseUp act
    // only while FSelecting is set.
    FCaretPos = CaretIndexAt(x);
    ClearSelection();
    FSelecting = true;
    FAnchorPos = FCaretPos;
    FLastMouseX = x;
    FLastMouseY = y;
    return true;
}

int EditModel::DragIndex(int x) const {
    // Past the control's right edge a drag reaches the end of the text, including characters not
    // shown. Left of the margin it reaches the start.
    if (x > Width) return Length();
    if (x < Margin) return 0;
    return CaretIndexAt(x);
}

void EditModel::SelectToAnchor(int a, int x) {
    FSelStart = std::min(FAnchorPos, a);
    FSelLength = std::abs(FAnchorPos - a);
    // The caret goes to the selection's right end, or to the start past the left margin.
    FCaretPos = x < Margin ? 0 : FSelStart + FSelLength;
}

bool EditModel::MouseMove(int x, int y) {
    if (!FSelecting) return false;
    // Repeated moves to the same point are ignored.
    if (x == FLastMouseX && y == FLastMouseY) return false;
    const int a = DragIndex(x);
    // A pointer back on the anchor with nothing selected needs no change.
    if (a == FAnchorPos && FSelLength <= 0) return false;
    SelectToAnchor(a, x);
    FLastMouseX = x;
    FLastMouseY = y;
    return true;
}

bool EditModel::MouseUp(int x, int /*y*/) {
    if (!FSelecting) return false;
    FSelecting = false;
    const int a = DragIndex(x);
    // Releasing on the anchor leaves the selection from the last move in place.
    if (a == FAnchorPos) return false;
    SelectToAnchor(a, x);
    return true;
}

int EditModel::TextStart(int total) const {
    switch (Alignment) {
    // Right-aligned text ends at Width - Margin. With Width 185, Margin 2 and total 60, it starts
    // at 123.
    case EditAlignment::taRightJustify: return Width - Margin - total;
    case EditAlignment::taCenter: return Margin + HalfDifference(Width - 2 * Margin, total);
    case EditAlignment::taLeftJustify: break;
    }
    return Margin;
}

int EditModel::CaretIndexAt(int x) const {
    const int first = FFirstVisible;
    const int last = FLastVisible;
    const int visibleWidth = TextWidth(Sub(first, last));
    const int start = TextStart(visibleWidth);
    // Any x before the end of the first visible character puts the caret before that character.
    if (x < start + TextWidth(Sub(first, first))) return first - 1;
    for (int c = first; c <= last; ++c) {
        const int left = start + TextWidth(Sub(first, c - 1));
        const int right = start + TextWidth(Sub(first, c));
        // Between a character's two edges the nearer edge wins, and ties go right. With 8-pixel
        // characters and c spanning 10..18, x 13 gives c - 1 and x 14 gives c.
        if (left <= x && x < right) return x - left < right - x ? c - 1 : c;
    }
    // With left alignment, an x past all the text from the first visible character puts the caret
    // at the very end.
    if (Alignment == EditAlignment::taLeftJustify && x >= Margin + TextWidth(Sub(first, Length())))
        return Length();
    // Right of the visible text: after its last character. (Putting the caret
    // before the first visible character here would make a click or a drag
    // just past the end of the shown text jump to its start.)
    if (x >= start + visibleWidth) return last;
    return first - 1;
}

bool EditModel::Fits(int first, int last) const {
    // The text must be strictly narrower than the space inside both margins. With Width 50 and
    // Margin 2, only widths under 46 fit.
    return TextWidth(Sub(first, last)) < Width - 2 * Margin;
}

// With 10-pixel characters, Width 50 and Margin 2, up to four characters fit. For "abcdefgh" with
// the caret at 8, the first branch walks i down from 8 and stops at 4, leaving FFirstVisible 5 and
// FLastVisible 8.
void EditModel::UpdateVisibleRange() {
    const int caret = FCaretPos;
    const int length = Length();
    int shownUpTo; // last character of the visible text
    // Returns the last index that still fits counting from FFirstVisible, or FFirstVisible - 1 if
    // none does.
    auto longestFromFirst = [&] {
        int j = FFirstVisible - 1;
        while (j < length && Fits(FFirstVisible, j + 1)) ++j;
        return j;
    };
    // A caret beyond the end (Text was shortened) is treated as at the end.
    if (caret >= length) {
        // If not even the last character fits, FFirstVisible keeps its old value.
        for (int i = length; i >= 1 && Fits(i, length); --i) FFirstVisible = i;
        shownUpTo = length;
    } else if (FFirstVisible <= caret) {
        if (!Fits(FFirstVisible, caret)) {
            // The caret has passed the right edge, so the view scrolls to show the longest run
            // that ends at the caret.
            for (int i = caret; i >= 1 && Fits(i, caret); --i) FFirstVisible = i;
            shownUpTo = caret;
        } else {
            shownUpTo = longestFromFirst();
        }
    } else {
        // The caret is left of the view. The character just before it becomes the first shown, or
        // character 1 when the caret is at 0.
        FFirstVisible = caret == 0 ? 1 : caret;
        shownUpTo = longestFromFirst();
    }
    // count is 0 when nothing is shown; empty text, for example, gives FLastVisible =
    // FFirstVisible - 1.
    const int count = std::max(0, shownUpTo - FFirstVisible + 1);
    FLastVisible = FFirstVisible + count - 1;
}

TPrintStrings EditModel::BuildPrintStrings() {
    UpdateVisibleRange();
    const int first = FFirstVisible;
    const int last = FLastVisible;
    const int s = FSelStart;
    const int n = FSelLength;
    TPrintStrings p;
    auto set = [](TPrintString& piece, std::string text, bool selected) {
        piece.Text = std::move(text);
        // An empty piece is never marked selected.
        piece.Selected = selected && !piece.Text.empty();
    };
    // The pieces split first..last at the selection s + 1 .. s + n. When the selection ends left
    // of the view, the selected piece is empty and std::max starts the other piece at first.
    if (n <= 0 || s >= last) {
        // No selection, or one that begins after the last visible character.
        set(p[0], Sub(first, last), false);
    } else if (first <= s) {
        set(p[0], Sub(first, s), false);
        if (s + n <= last) {
            set(p[1], Sub(s + 1, s + n), true);
            set(p[2], Sub(s + n + 1, last), false);
        } else {
            set(p[1], Sub(s + 1, last), true);
        }
    } else if (s + n < last) {
        set(p[0], Sub(first, s + n), true);
        set(p[1], Sub(std::max(first, s + n + 1), last), false);
    } else {
        set(p[0], Sub(first, last), true);
    }
    int offset = 0;
    // Offsets add up the widths of the non-empty pieces in order; empty pieces keep width and
    // offset 0.
    for (TPrintString& piece : p) {
        if (piece.Text.empty()) continue;
        piece.Width = TextWidth(piece.Text);
        piece.Offset = offset;
        offset += piece.Width;
    }
    return p;
}

int EditModel::CaretX(int textStart) const {
    // A caret left of the view gives an empty Sub, so the result is textStart itself.
    return textStart + TextWidth(Sub(FFirstVisible, FCaretPos));
}

} // namespace kit
