// The edit field's editing model with a font in which every character is 8 pixels wide.
#include <gtest/gtest.h>

#include <vector>

#include "kit/edit_model.h"

using namespace kit;

namespace {

// Records what the model writes. writes counts SetText calls, so a test can tell that a command
// wrote nothing.
class FakeClipboard : public EditClipboard {
public:
    bool holdsText = false;
    std::string text;
    int writes = 0;
    bool HasText() override { return holdsText; }
    std::string GetText() override { return text; }
    void SetText(const std::string& t) override {
        text = t;
        holdsText = true;
        ++writes;
    }
};

// m is declared after clipboard and beeps, so both exist when the model is built with them. The
// width function makes every byte 8 pixels wide, and each beep is counted.
struct Field {
    FakeClipboard clipboard;
    int beeps = 0;
    EditModel m{[](const std::string& s) { return 8 * static_cast<int>(s.size()); }, [this] { ++beeps; },
                &clipboard};

    // Width minus twice Margin is the text's room: 94 pixels, eleven characters, by default, and
    // 44 pixels, five characters, for a width of 50.
    Field(int width = 100, int margin = 3) {
        m.Width = width;
        m.Height = 23;
        m.Margin = margin;
    }
    // Text, caret and selection as a field holds them while focused.
    Field& With(const std::string& text, int caret, int selStart = 0, int selLength = 0) {
        // The fields are written without any check of caret or selection against the text. This
        // lets tests start from states such as a caret past the end.
        m.FText = text;
        m.FCaretPos = caret;
        m.FSelStart = selStart;
        m.FSelLength = selLength;
        return *this;
    }
};

struct Key {
    unsigned code;
    bool shift = false;
    bool ctrl = false;
};
// kHome carries both Shift and Ctrl because Home acts the same with any modifiers. kUp's code 0x26
// has no command and must change nothing.
const Key kLeft{editkey::Left}, kRight{editkey::Right}, kShiftLeft{editkey::Left, true},
    kShiftRight{editkey::Right, true}, kCtrlLeft{editkey::Left, false, true},
    kCtrlRight{editkey::Right, false, true}, kShiftCtrlLeft{editkey::Left, true, true},
    kHome{editkey::Home, true, true}, kEnd{editkey::End}, kDelete{editkey::Delete, false, true},
    kUp{0x26}, kCtrlC{editkey::C, false, true}, kCtrlV{editkey::V, false, true},
    kCtrlX{editkey::X, false, true}, kShiftV{editkey::V, true, false};

// caret and selStart are positions between characters, from 0 to the text's length. The case names
// count characters from 1, so characters 6 to 8 are selStart 5 and selLength 3.
struct State {
    std::string text;
    int caret, selStart, selLength;
};

void ExpectState(const EditModel& m, const State& s, const char* what) {
    EXPECT_EQ(m.FText, s.text) << what;
    EXPECT_EQ(m.FCaretPos, s.caret) << what;
    EXPECT_EQ(m.FSelStart, s.selStart) << what;
    EXPECT_EQ(m.FSelLength, s.selLength) << what;
}

struct KeyCase {
    const char* what;
    State before;
    std::vector<Key> keys;
    State after;
    bool repaintOnLast;
};

TEST(EditKeys, CommandsAsTheFieldInterpretsThem) {
    // Three Shift+Left presses from 5 anchor the selection at 5 and end with caret 2, selStart 2
    // and length 3. A following Shift+Right moves the caret to 3 and the selection shrinks to 3
    // and 2, still ending at 5. Plain Left and Right move one place from the caret, not from the
    // selection's edge: Left from 5 over the selection 2 to 5 lands at 4.
    const KeyCase cases[] = {
        {"Shift+Left three times from 5", {"abcdefg", 5, 0, 0}, {kShiftLeft, kShiftLeft, kShiftLeft},
         {"abcdefg", 2, 2, 3}, true},
        {"then Shift+Right shrinks from the left", {"abcdefg", 5, 0, 0},
         {kShiftLeft, kShiftLeft, kShiftLeft, kShiftRight}, {"abcdefg", 3, 3, 2}, true},
        {"Shift+Right twice from 1", {"abcdefg", 1, 0, 0}, {kShiftRight, kShiftRight}, {"abcdefg", 3, 1, 2}, true},
        {"Shift+Left at 0 changes nothing but repaints", {"abc", 0, 0, 0}, {kShiftLeft}, {"abc", 0, 0, 0}, true},
        {"Shift+Right at the end", {"abc", 3, 0, 0}, {kShiftRight}, {"abc", 3, 3, 0}, true},
        {"Shift is tested before Ctrl", {"abcdefg", 5, 0, 0}, {kShiftCtrlLeft}, {"abcdefg", 4, 4, 1}, true},
        {"Ctrl+Left keeps the selection 6 to 8", {"abcdefghij", 8, 5, 3}, {kCtrlLeft}, {"abcdefghij", 0, 5, 3},
         true},
        {"Ctrl+Right keeps the selection", {"abcdefghij", 2, 1, 1}, {kCtrlRight}, {"abcdefghij", 10, 1, 1}, true},
        {"Left clears the selection and moves", {"abcdefg", 5, 2, 3}, {kLeft}, {"abcdefg", 4, 0, 0}, true},
        {"Left at 0", {"abc", 0, 0, 0}, {kLeft}, {"abc", 0, 0, 0}, true},
        {"Right clears the selection and moves", {"abcdefg", 2, 2, 3}, {kRight}, {"abcdefg", 3, 0, 0}, true},
        {"Right at the end", {"abc", 3, 0, 0}, {kRight}, {"abc", 3, 0, 0}, true},
        {"Home with any modifiers", {"abcdefg", 5, 2, 3}, {kHome}, {"abcdefg", 0, 0, 0}, true},
        {"End", {"abcdefg", 1, 1, 3}, {kEnd}, {"abcdefg", 7, 0, 0}, true},
        {"Delete removes the selection", {"abcdefg", 3, 1, 2}, {kDelete}, {"adefg", 1, 0, 0}, true},
        {"Delete removes the character after the caret", {"abc", 1, 0, 0}, {kDelete}, {"ac", 1, 0, 0}, true},
        {"Delete at the end does nothing and does not repaint", {"abc", 3, 0, 0}, {kDelete}, {"abc", 3, 0, 0},
         false},
        {"other keys are ignored", {"abc", 1, 1, 1}, {kUp}, {"abc", 1, 1, 1}, false},
        {"Ctrl+X cuts", {"abcdefg", 4, 1, 3}, {kCtrlX}, {"aefg", 1, 0, 0}, true},
        {"Ctrl+X without a selection", {"abc", 1, 0, 0}, {kCtrlX}, {"abc", 1, 0, 0}, false},
        {"Ctrl+C copies without a repaint", {"abcdefg", 4, 1, 3}, {kCtrlC}, {"abcdefg", 4, 1, 3}, false},
    };
    for (const KeyCase& c : cases) {
        Field f;
        f.With(c.before.text, c.before.caret, c.before.selStart, c.before.selLength);
        bool repaint = false;
        // Only the last key's return value survives the loop, and only it is compared.
        for (const Key& k : c.keys) repaint = f.m.KeyDown(k.code, k.shift, k.ctrl);
        ExpectState(f.m, c.after, c.what);
        EXPECT_EQ(repaint, c.repaintOnLast) << c.what;
        EXPECT_EQ(f.beeps, 0) << c.what;
    }
}

struct CharCase {
    const char* what;
    State before;
    int maxLength;
    unsigned char ch;
    State after;
    bool repaint;
    int beeps;
};

TEST(EditChars, TypingBackspaceAndMaxLength) {
    // Backspace (8) edits and repaints even when nothing changes. The other control codes tried
    // (0, 3, 9 and 13) are ignored without a repaint. 127 and cp1250 letters above 127 are typed.
    // MaxLength 0 sets no limit in these cases.
    const CharCase cases[] = {
        {"Backspace removes the selection", {"abcdefg", 5, 2, 3}, 0, 8, {"abfg", 2, 0, 0}, true, 0},
        {"Backspace at the end", {"abc", 3, 0, 0}, 0, 8, {"ab", 2, 0, 0}, true, 0},
        {"Backspace inside", {"abc", 2, 0, 0}, 0, 8, {"ac", 1, 0, 0}, true, 0},
        {"Backspace at 0 changes nothing", {"abc", 0, 0, 0}, 0, 8, {"abc", 0, 0, 0}, true, 0},
        {"Backspace on an empty text", {"", 0, 0, 0}, 0, 8, {"", 0, 0, 0}, true, 0},
        {"Tab ignored", {"abc", 1, 0, 0}, 0, 9, {"abc", 1, 0, 0}, false, 0},
        {"Enter ignored", {"abc", 1, 0, 0}, 0, 13, {"abc", 1, 0, 0}, false, 0},
        {"Ctrl+C's character ignored", {"abc", 1, 1, 1}, 0, 3, {"abc", 1, 1, 1}, false, 0},
        {"NUL ignored", {"abc", 1, 0, 0}, 0, 0, {"abc", 1, 0, 0}, false, 0},
        {"space accepted", {"ab", 1, 0, 0}, 0, ' ', {"a b", 2, 0, 0}, true, 0},
        {"DEL code accepted", {"", 0, 0, 0}, 0, 127, {"\x7f", 1, 0, 0}, true, 0},
        {"cp1250 letter accepted", {"a", 1, 0, 0}, 0, 0xE8, {"a\xe8", 2, 0, 0}, true, 0},
        {"typing replaces the selection", {"abcdefg", 5, 2, 3}, 0, 'x', {"abxfg", 3, 0, 0}, true, 0},
        {"MaxLength 5 reached: beep", {"abcde", 5, 0, 0}, 5, 'f', {"abcde", 5, 0, 0}, true, 1},
        {"MaxLength 5, bc selected: replaced without beep", {"abcde", 3, 1, 2}, 5, 'x', {"axde", 2, 0, 0}, true,
         0},
        {"below MaxLength", {"abcd", 0, 0, 0}, 5, 'x', {"xabcd", 1, 0, 0}, true, 0},
        {"caret beyond a shortened text appends", {"ab", 7, 0, 0}, 0, 'x', {"abx", 8, 0, 0}, true, 0},
        {"Backspace with the caret beyond a shortened text", {"ab", 7, 0, 0}, 0, 8, {"ab", 6, 0, 0}, true, 0},
    };
    for (const CharCase& c : cases) {
        Field f;
        f.With(c.before.text, c.before.caret, c.before.selStart, c.before.selLength);
        // MaxLength counts the length after the selection is removed: "abcde" without "bc" is 3,
        // and x makes 4, so there is no beep. With nothing selected, a sixth character is refused
        // with a beep, yet the call still reports a repaint.
        f.m.MaxLength = c.maxLength;
        // A caret at 7 in "ab" is not clamped. Typing appends and moves it to 8, and Backspace
        // removes nothing and moves it to 6.
        EXPECT_EQ(f.m.Char(c.ch), c.repaint) << c.what;
        ExpectState(f.m, c.after, c.what);
        EXPECT_EQ(f.beeps, c.beeps) << c.what;
    }
}

struct PasteCase {
    const char* what;
    State before;
    int maxLength;
    bool clipboardHoldsText;
    std::string clipboardText;
    Key key;
    State after;
    bool repaint;
    int beeps;
};

TEST(EditClipboardCommands, PasteAndItsLimit) {
    // Paste measures the result after replacing the selection. "abcde" with "bcd" selected keeps 2
    // characters, so "XYZ" makes 5 and fits MaxLength 5, while "WXYZ" makes 6, beeps and leaves
    // text and selection untouched. The caret ends after the inserted text: "x\r\ny" pasted at 1
    // leaves it at 5.
    const PasteCase cases[] = {
        {"inserted at the caret", {"abc", 2, 0, 0}, 5, true, "xy", kCtrlV, {"abxyc", 4, 0, 0}, true, 0},
        {"longer than MaxLength allows: beep", {"abc", 3, 0, 0}, 5, true, "xyz", kCtrlV, {"abc", 3, 0, 0}, true, 1},
        {"replaces the selection", {"abcdefg", 4, 1, 3}, 0, true, "XY", kCtrlV, {"aXYefg", 3, 0, 0}, true, 0},
        {"over a selection, the result counts for MaxLength", {"abcde", 4, 1, 3}, 5, true, "XYZ", kCtrlV,
         {"aXYZe", 4, 0, 0}, true, 0},
        {"over a selection, too long: beep", {"abcde", 4, 1, 3}, 5, true, "WXYZ", kCtrlV, {"abcde", 4, 1, 3},
         true, 1},
        {"line breaks inserted verbatim", {"ab", 1, 0, 0}, 0, true, "x\r\ny", kCtrlV, {"ax\r\nyb", 5, 0, 0}, true,
         0},
        {"no text on the clipboard", {"ab", 1, 0, 0}, 0, false, "", kCtrlV, {"ab", 1, 0, 0}, false, 0},
        {"V without Ctrl", {"ab", 1, 0, 0}, 0, true, "xy", kShiftV, {"ab", 1, 0, 0}, false, 0},
    };
    for (const PasteCase& c : cases) {
        Field f;
        f.With(c.before.text, c.before.caret, c.before.selStart, c.before.selLength);
        f.m.MaxLength = c.maxLength;
        f.clipboard.holdsText = c.clipboardHoldsText;
        f.clipboard.text = c.clipboardText;
        // A refused paste still repaints. An empty clipboard and V without Ctrl change nothing and
        // report no repaint.
        EXPECT_EQ(f.m.KeyDown(c.key.code, c.key.shift, c.key.ctrl), c.repaint) << c.what;
        ExpectState(f.m, c.after, c.what);
        EXPECT_EQ(f.beeps, c.beeps) << c.what;
    }
}

TEST(EditClipboardCommands, CopyAndCutWriteTheSelectionOnly) {
    Field f;
    f.With("abcdefg", 4, 1, 3);
    f.m.KeyDown(editkey::C, false, true);
    EXPECT_EQ(f.clipboard.text, "bcd");
    f.m.KeyDown(editkey::C, true, false); // C without Ctrl
    f.With("abcdefg", 0, 0, 0).m.KeyDown(editkey::C, false, true);
    // Neither C without Ctrl nor Ctrl+C without a selection writes, so the count is still the
    // first copy's 1.
    EXPECT_EQ(f.clipboard.writes, 1);
    f.With("abcdefg", 6, 4, 2).m.KeyDown(editkey::X, false, true);
    EXPECT_EQ(f.clipboard.text, "ef");
    EXPECT_EQ(f.m.FText, "abcdg");
}

TEST(EditHitTest, CaretIndexAtWithAnEightPixelFont) {
    Field f(100, 3);
    f.With("abcd", 0);
    f.m.FFirstVisible = 1;
    f.m.FLastVisible = 4;
    // The text starts at x 3, and character c covers 3 + 8(c − 1) to 3 + 8c. x 14 and 15 lie on
    // either side of the middle of the second character (11 to 19) and give 1 and 2. Both x 5 and
    // x 10, on the first character, give 0. x 35 and 90, at and past the text's end, give 4, and x
    // −20 gives 0.
    const std::pair<int, int> expected[] = {{5, 0}, {10, 0}, {11, 1}, {14, 1}, {15, 2},
                                            {34, 4}, {35, 4}, {90, 4}, {-20, 0}};
    for (auto [x, index] : expected) EXPECT_EQ(f.m.CaretIndexAt(x), index) << "x " << x;
}

TEST(EditHitTest, CentredAndRightAlignedText) {
    Field f(100, 3);
    f.With("abcd", 0);
    f.m.FFirstVisible = 1;
    f.m.FLastVisible = 4;
    f.m.Alignment = EditAlignment::taCenter; // starts at 3 + 31 = 34, ends at 66
    // Centred, the text starts at 3 + (94 − 32) / 2 = 34. x 45 and 46 lie on either side of the
    // middle of the second character (42 to 50).
    const std::pair<int, int> centred[] = {{20, 0}, {46, 2}, {45, 1}, {65, 4}, {70, 4}};
    for (auto [x, index] : centred) EXPECT_EQ(f.m.CaretIndexAt(x), index) << "centred x " << x;
    f.m.Alignment = EditAlignment::taRightJustify; // starts at 65, ends at 97
    // Right-aligned, the text starts at 3 + 94 − 32 = 65. x 72, still on the first character,
    // gives 0, and x 73, on the second, gives 1.
    const std::pair<int, int> right[] = {{10, 0}, {72, 0}, {73, 1}, {93, 4}, {98, 4}};
    for (auto [x, index] : right) EXPECT_EQ(f.m.CaretIndexAt(x), index) << "right x " << x;
}

TEST(EditHitTest, JustPastTheShownPartOfALongTextGivesItsLastCharacter) {
    Field f(50, 3); // five characters fit
    f.With("abcdefghij", 0);
    f.m.UpdateVisibleRange();
    ASSERT_EQ(f.m.FLastVisible, 5);
    // The five shown characters end at 43. x 44 and 46, just past them, give 5 and not a position
    // in the hidden rest.
    EXPECT_EQ(f.m.CaretIndexAt(44), 5);
    EXPECT_EQ(f.m.CaretIndexAt(46), 5);
}

TEST(EditVisibleRange, ScrollsWithTheCaret) {
    Field f(50, 3); // 44 pixels: at most five characters
    f.With("abcdefghij", 10);
    f.m.UpdateVisibleRange();
    // Caret 10 needs the last five characters shown, 6 to 10.
    EXPECT_EQ(f.m.FFirstVisible, 6);
    EXPECT_EQ(f.m.FLastVisible, 10);
    f.m.KeyDown(editkey::Home, false, false);
    f.m.UpdateVisibleRange();
    EXPECT_EQ(f.m.FFirstVisible, 1);
    EXPECT_EQ(f.m.FLastVisible, 5);
    // Carets 1 to 5 stay within the shown characters 1 to 5, so nothing scrolls. Caret 6 then
    // scrolls by exactly one character, to 2 to 6.
    for (int i = 1; i <= 5; ++i) {
        f.m.KeyDown(editkey::Right, false, false);
        f.m.UpdateVisibleRange();
        EXPECT_EQ(f.m.FFirstVisible, 1) << i;
        EXPECT_EQ(f.m.FLastVisible, 5) << i;
    }
    f.m.KeyDown(editkey::Right, false, false);
    f.m.UpdateVisibleRange();
    EXPECT_EQ(f.m.FCaretPos, 6);
    EXPECT_EQ(f.m.FFirstVisible, 2);
    EXPECT_EQ(f.m.FLastVisible, 6);
    // Back left of the first visible character: the character before the caret leads.
    for (int i = 0; i < 3; ++i) f.m.KeyDown(editkey::Left, false, false);
    f.m.UpdateVisibleRange();
    // Caret 3 lies after the shown character 3, so the range stays at 2. Caret 1 makes character
    // 1, the one before the caret, the first shown.
    EXPECT_EQ(f.m.FFirstVisible, 2);
    f.m.KeyDown(editkey::Left, false, false);
    f.m.KeyDown(editkey::Left, false, false);
    f.m.UpdateVisibleRange();
    EXPECT_EQ(f.m.FCaretPos, 1);
    EXPECT_EQ(f.m.FFirstVisible, 1);
    EXPECT_EQ(f.m.FLastVisible, 5);
}

TEST(EditVisibleRange, TypingOverAScrolledSelectionShowsTheNewCharacter) {
    Field f(50, 3);
    f.With("abcdefghij", 10);
    f.m.UpdateVisibleRange();
    f.m.SelectAll();
    // Typing over the selection replaces all ten characters with one, so the range must fall back
    // from 6 to 1..1 and not point past the new text.
    f.m.Char('x');
    f.m.UpdateVisibleRange();
    EXPECT_EQ(f.m.FText, "x");
    EXPECT_EQ(f.m.FCaretPos, 1);
    EXPECT_EQ(f.m.FFirstVisible, 1);
    EXPECT_EQ(f.m.FLastVisible, 1);
}

TEST(EditVisibleRange, ClickOnJustTypedCharacter) {
    Field f(50, 3);
    f.With("abcdefgh", 8);
    for (char c : std::string("xy")) f.m.Char(static_cast<unsigned char>(c));
    f.m.UpdateVisibleRange(); // "fghxy" shown from x 3
    ASSERT_EQ(f.m.FFirstVisible, 6);
    // y, the tenth character, is drawn from 35 to 43. x 37, in its left half, puts the caret
    // before it at 9, and x 40, in its right half, after it at 10. MouseUp ends the first press,
    // so the second press is a new click.
    EXPECT_TRUE(f.m.MouseDown(3 + 32 + 2, 5, false)); // left half of y
    EXPECT_EQ(f.m.FCaretPos, 9);
    f.m.MouseUp(3 + 32 + 2, 5);
    f.m.MouseDown(3 + 32 + 5, 5, false); // right half of y
    EXPECT_EQ(f.m.FCaretPos, 10);
}

TEST(EditVisibleRange, ShorterTextBeyondTheCaretIsHarmless) {
    Field f(100, 3);
    f.With("abcdefghij", 10, 2, 5);
    f.m.UpdateVisibleRange();
    // SetText reports whether the text changed: true for new text, false when the same text is set
    // again.
    EXPECT_TRUE(f.m.SetText("ab"));
    EXPECT_FALSE(f.m.SetText("ab"));
    EXPECT_EQ(f.m.FCaretPos, 10); // not re-validated
    const TPrintStrings p = f.m.BuildPrintStrings();
    EXPECT_EQ(p[0].Text, "ab");
    // Building the print strings refits the range to the two characters. CaretX puts a caret lying
    // beyond the text at the text's end, 3 + 16.
    EXPECT_EQ(f.m.FFirstVisible, 1);
    EXPECT_EQ(f.m.FLastVisible, 2);
    EXPECT_EQ(f.m.CaretX(3), 3 + 16);
    f.m.SelectAll(); // the next focus gain
    ExpectState(f.m, {"ab", 2, 0, 2}, "focus gain");
}

// Mouse on a 100 x 23 field, Margin 3: character c spans x 3 + 8 (c - 1) to 3 + 8 c.
int Inside(int index) { return 3 + 8 * index + 1; } // left part of character index + 1

struct DragCase {
    const char* what;
    int downAt;             // x of the button-down
    std::vector<int> moves; // x of each move
    int upAt;
    State after;
};

// The selection runs between anchor and pointer, whichever side the pointer is on. Past the left
// margin it reaches 0, and beyond the right edge it reaches the end at 10. The release point
// counts as a last move: down at 2, a move to 4 and release at 6 select 2 to 6.
TEST(EditMouse, DragSelections) {
    const DragCase cases[] = {
        {"leftwards from 7 to 3: caret stays at the right end", Inside(7), {Inside(5), Inside(3)}, Inside(3),
         {"abcdefghij", 7, 3, 4}},
        {"rightwards from 3 to 7", Inside(3), {Inside(7)}, Inside(7), {"abcdefghij", 7, 3, 4}},
        {"past the left margin", Inside(7), {1}, 1, {"abcdefghij", 0, 0, 7}},
        {"beyond the right edge", Inside(7), {101}, 101, {"abcdefghij", 10, 7, 3}},
        {"back to the anchor leaves nothing selected", Inside(4), {Inside(6), Inside(4)}, Inside(4),
         {"abcdefghij", 4, 4, 0}},
        {"release elsewhere than the last move", Inside(2), {Inside(4)}, Inside(6), {"abcdefghij", 6, 2, 4}},
    };
    for (const DragCase& c : cases) {
        Field f;
        f.With("abcdefghij", 0);
        f.m.UpdateVisibleRange();
        EXPECT_TRUE(f.m.MouseDown(c.downAt, 10, false)) << c.what;
        for (int x : c.moves) f.m.MouseMove(x, 10);
        f.m.MouseUp(c.upAt, 10);
        ExpectState(f.m, c.after, c.what);
        EXPECT_FALSE(f.m.FSelecting) << c.what;
        // MouseUp clears FSelecting, so a later move selects nothing and reports no repaint.
        EXPECT_FALSE(f.m.MouseMove(Inside(1), 12)) << c.what << ": no drag after the release";
    }
}

TEST(EditMouse, PressesOutsideTheTextAreaAndRepeatedMoves) {
    Field f;
    f.With("abcdefghij", 5, 1, 4);
    f.m.UpdateVisibleRange();
    // x 2 and 97 fall in the 3-pixel margins at left and right, and y 2 and 20 in those above and
    // below on the 23-pixel-high field. Each press there returns false and keeps the state.
    for (auto [x, y] : {std::pair{2, 10}, {97, 10}, {50, 2}, {50, 20}}) {
        EXPECT_FALSE(f.m.MouseDown(x, y, false)) << x << "," << y;
        ExpectState(f.m, {"abcdefghij", 5, 1, 4}, "outside the text area");
    }
    EXPECT_TRUE(f.m.MouseDown(Inside(2), 10, false));
    // A move repaints only when it changes the selection. The same point, or any point still
    // resolving to the anchor, returns false.
    EXPECT_FALSE(f.m.MouseMove(Inside(2), 10)) << "same point";
    EXPECT_FALSE(f.m.MouseMove(Inside(2) + 1, 10)) << "still the anchor, nothing selected";
    EXPECT_TRUE(f.m.MouseMove(Inside(4), 10));
}

TEST(EditMouse, ShiftClickAndFocusGain) {
    Field f;
    f.With("abcdefghij", 0);
    f.m.UpdateVisibleRange();
    // A Shift+click into an unfocused field: the focus gain selects all first.
    f.m.SelectAll();
    // After the select-all the caret is 10, so Shift+click at 4 selects 4 to 10 with the caret at
    // the click, without starting a drag.
    EXPECT_TRUE(f.m.MouseDown(Inside(4), 10, true));
    ExpectState(f.m, {"abcdefghij", 4, 4, 6}, "Shift+click after the focus gain");
    EXPECT_FALSE(f.m.FSelecting);
    // A plain click replaces the select-all of the focus gain.
    f.m.SelectAll();
    f.m.MouseDown(Inside(2), 10, false);
    f.m.MouseUp(Inside(2), 10);
    ExpectState(f.m, {"abcdefghij", 2, 0, 0}, "click");
    // Shift+click anchors at the caret, 2, and selects up to the click, 6.
    EXPECT_TRUE(f.m.MouseDown(Inside(6), 10, true));
    ExpectState(f.m, {"abcdefghij", 6, 2, 4}, "Shift+click right of the caret");
    EXPECT_FALSE(f.m.MouseDown(Inside(6), 10, true)) << "Shift+click at the caret keeps the selection";
    ExpectState(f.m, {"abcdefghij", 6, 2, 4}, "Shift+click at the caret");
    // Double click: the second press and release around it, then select all.
    f.m.MouseDown(Inside(3), 10, false);
    f.m.MouseUp(Inside(3), 10);
    f.m.SelectAll();
    // The release after the select-all must leave everything selected, with the caret at 10.
    f.m.MouseUp(Inside(3), 10);
    ExpectState(f.m, {"abcdefghij", 10, 0, 10}, "double click");
    f.m.ClearSelection(); // focus loss
    ExpectState(f.m, {"abcdefghij", 10, 0, 0}, "focus loss keeps the caret");
}

struct PieceCase {
    const char* what;
    int width;
    State state;
    std::vector<TPrintString> pieces; // P0, P1, P2; absent ones left out at the end
};

TEST(EditPrintStrings, SplitAtTheSelection) {
    // Offsets and widths are in pixels from the start of the shown text. With width 50 and caret
    // 10 only "fghij" is shown, so selecting characters 4 to 8 shows just "fgh", and that becomes
    // P0. A selection wholly before the shown text leaves an empty P0. One wholly after it leaves
    // P0 alone, holding the shown "abcde".
    const PieceCase cases[] = {
        {"no selection", 100, {"abcdefg", 3, 0, 0}, {{"abcdefg", 0, 56, false}}},
        {"characters 3 to 5 selected", 100, {"abcdefg", 5, 2, 3},
         {{"ab", 0, 16, false}, {"cde", 16, 24, true}, {"fg", 40, 16, false}}},
        {"selection to the end", 100, {"abcdefg", 7, 4, 3}, {{"abcd", 0, 32, false}, {"efg", 32, 24, true}}},
        {"all selected", 100, {"abcdefg", 7, 0, 7}, {{"abcdefg", 0, 56, true}}},
        {"selection from before the first visible character into the visible text", 50, {"abcdefghij", 10, 3, 5},
         {{"fgh", 0, 24, true}, {"ij", 24, 16, false}}},
        {"selection wholly before the visible text", 50, {"abcdefghij", 10, 0, 2},
         {{"", 0, 0, false}, {"fghij", 0, 40, false}}},
        {"selection beyond the visible text", 50, {"abcdefghij", 0, 7, 2}, {{"abcde", 0, 40, false}}},
    };
    for (const PieceCase& c : cases) {
        Field f(c.width, 3);
        f.With(c.state.text, c.state.caret, c.state.selStart, c.state.selLength);
        const TPrintStrings p = f.m.BuildPrintStrings();
        // Every piece the model returns is checked, and those a case leaves out must equal a
        // default TPrintString.
        for (size_t i = 0; i < p.size(); ++i) {
            const TPrintString want = i < c.pieces.size() ? c.pieces[i] : TPrintString{};
            EXPECT_EQ(p[i].Text, want.Text) << c.what << " P" << i;
            EXPECT_EQ(p[i].Offset, want.Offset) << c.what << " P" << i;
            EXPECT_EQ(p[i].Width, want.Width) << c.what << " P" << i;
            EXPECT_EQ(p[i].Selected, want.Selected) << c.what << " P" << i;
        }
    }
}

TEST(EditPrintStrings, WhereTheTextAndTheCaretStart) {
    Field f(100, 3);
    f.m.Alignment = EditAlignment::taCenter;
    EXPECT_EQ(f.m.TextStart(41), 29); // 26.5 rounds to 26
    EXPECT_EQ(f.m.TextStart(39), 31); // 27.5 rounds to 28
    f.m.Alignment = EditAlignment::taRightJustify;
    // 3 + 94 − 40 = 57. Left alignment starts at the margin, 3.
    EXPECT_EQ(f.m.TextStart(40), 57);
    f.m.Alignment = EditAlignment::taLeftJustify;
    EXPECT_EQ(f.m.TextStart(40), 3);
    f.With("abcdefghij", 4);
    f.m.UpdateVisibleRange();
    // With all ten characters shown from x 3, caret 4 sits at 3 + 4 × 8 = 35.
    EXPECT_EQ(f.m.CaretX(3), 35);
}

} // namespace
