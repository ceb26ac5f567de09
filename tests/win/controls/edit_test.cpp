// TTarnNLEdit under real messages: keys with the modifier state of the moment,
// typed characters, the real clipboard, the mouse, the focus and the caret,
// and its painting: frames, the three pieces, alignments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_support.h"
#include "forms/clipboard.h"
#include "kit/TarnNLEdit.h"

using namespace forms;
using namespace kit;
using namespace testing_support;

namespace {

using Field = Hosted<TTarnNLEdit>;

struct Sel {
    int caret, start, length;
    bool operator==(const Sel& o) const { return caret == o.caret && start == o.start && length == o.length; }
};
std::ostream& operator<<(std::ostream& os, const Sel& s) {
    return os << "caret " << s.caret << " selection " << s.start << "+" << s.length;
}
// Reads the three values straight from the control's model, so each check sees the state left by
// the message handler itself, with no painting or pumping in between.
Sel StateOf(const TTarnNLEdit& e) {
    return {e.Model().FCaretPos, e.Model().FSelStart, e.Model().FSelLength};
}

// SendMessageW is synchronous, so the character has been handled when it returns; lParam 1 is a
// repeat count of one. Characters go in as UTF-16 code units.
void Char(TTarnNLEdit& e, wchar_t c) { ::SendMessageW(e.Handle(), WM_CHAR, c, 1); }

// A field with Margin 3, the given text and the keyboard focus. The focus gain selects the whole
// text, and most tests below start from that select-all state.
struct Focused : Field {
    Focused(const std::string& text, int width = 200, int height = 23) : Field(width, height) {
        control->SetMargin(3);
        control->SetText(text);
        control->SetFocus();
        Pump();
    }
};

// The modifier state is set only for the moment the key is handled, so a step with Shift and the
// next without it must behave differently.
TEST(EditMessages, ModifiersAreReadWhenTheKeyIsHandled) {
    Focused f("abcdefg");
    ASSERT_EQ(StateOf(*f.control), (Sel{7, 0, 7})) << "focus gain selects all";
    // One key press, the modifiers held while it is handled, and the caret and selection expected
    // after it. Each step starts from the state the step before left.
    struct Step {
        WORD key;
        bool shift, ctrl;
        Sel after;
    } steps[] = {
        {VK_HOME, false, false, {0, 0, 0}},   {VK_RIGHT, true, false, {1, 0, 1}}, {VK_RIGHT, true, false, {2, 0, 2}},
        {VK_RIGHT, true, true, {3, 0, 3}},    {VK_LEFT, false, true, {0, 0, 3}},  {VK_END, false, false, {7, 0, 0}},
        {VK_LEFT, false, false, {6, 0, 0}},   {VK_RIGHT, false, true, {7, 0, 0}}, {VK_LEFT, true, false, {6, 6, 1}},
    };
    // Each HeldKeys lives only inside its branch, so the saved keyboard state is back before the
    // check and the next step. From Home, two Shift+Right give {2, 0, 2}; Ctrl+Shift+Right gives
    // {3, 0, 3}; Ctrl+Left then moves the caret to 0 and the table expects the selection to stay
    // {0, 0, 3}.
    for (const Step& s : steps) {
        if (s.shift && s.ctrl) {
            HeldKeys held{VK_SHIFT, VK_CONTROL};
            KeyDown(*f.control, s.key);
        } else if (s.shift) {
            HeldKeys held{VK_SHIFT};
            KeyDown(*f.control, s.key);
        } else if (s.ctrl) {
            HeldKeys held{VK_CONTROL};
            KeyDown(*f.control, s.key);
        } else {
            KeyDown(*f.control, s.key);
        }
        EXPECT_EQ(StateOf(*f.control), s.after) << "key " << s.key << (s.shift ? " shift" : "") << (s.ctrl ? " ctrl" : "");
    }
    // The last step left "g" selected (start 6, length 1), so Delete removes that one character.
    KeyDown(*f.control, VK_DELETE);
    EXPECT_EQ(f.control->Text(), "abcdef");
    // Character 8 is Backspace; with no selection left it removes the "f" before the caret.
    Char(*f.control, 8);
    EXPECT_EQ(f.control->Text(), "abcde");
}

// Typed UTF-16 characters are stored as cp1250 bytes; characters with no cp1250 form and the
// control characters Tab and Enter add nothing.
TEST(EditMessages, TypedCharactersBecomeCp1250Text) {
    Focused f("");
    for (wchar_t c : {L'a', L'\u010D', L'\u20AC', L'\u0436', L'\t', L'\r', L' ', L'\u017E'}) Char(*f.control, c);
    // č and ž are cp1250 E8 and 9E, € is 80; the Cyrillic letter has no cp1250 form; Tab and Enter are ignored.
    EXPECT_EQ(f.control->Text(), "a\xE8\x80 \x9E");
    // Five characters were stored, so the caret sits after the last one.
    EXPECT_EQ(f.control->Model().FCaretPos, 5);
    // The limit equals the current length, so the next typed character is refused.
    f.control->SetMaxLength(5);
    Char(*f.control, L'x');
    EXPECT_EQ(f.control->Text(), "a\xE8\x80 \x9E") << "MaxLength reached";
}

// Ctrl+C, Ctrl+X and Ctrl+V go through the system clipboard, so the clipboard's text is checked
// directly after each.
TEST(EditMessages, CutCopyAndPasteThroughTheRealClipboard) {
    Focused f("abcdefg");
    // Home and Right put the caret at 1; the three Shift+Right below select "bcd", start 1 length
    // 3.
    KeyDown(*f.control, VK_HOME);
    KeyDown(*f.control, VK_RIGHT);
    {
        HeldKeys shift{VK_SHIFT};
        for (int i = 0; i < 3; ++i) KeyDown(*f.control, VK_RIGHT);
    }
    {
        // Ctrl+C copies the selection and must leave the text as it was.
        HeldKeys ctrl{VK_CONTROL};
        KeyDown(*f.control, 'C');
    }
    EXPECT_EQ(Clipboard()->AsText(), "bcd");
    EXPECT_EQ(f.control->Text(), "abcdefg");
    {
        HeldKeys ctrl{VK_CONTROL};
        // Ctrl+X copies the same three characters again and removes them, leaving the caret at 1
        // with nothing selected.
        KeyDown(*f.control, 'X');
    }
    EXPECT_EQ(Clipboard()->AsText(), "bcd");
    EXPECT_EQ(f.control->Text(), "aefg");
    EXPECT_EQ(StateOf(*f.control), (Sel{1, 0, 0}));
    // Four bytes with a CR LF pair between the two letters.
    Clipboard()->SetAsText("x\r\ny");
    {
        HeldKeys ctrl{VK_CONTROL};
        // The four bytes go in at the caret, 1, so the caret ends at 1 + 4 = 5.
        KeyDown(*f.control, 'V');
    }
    EXPECT_EQ(f.control->Text(), "ax\r\nyefg") << "line breaks pasted verbatim";
    EXPECT_EQ(f.control->Model().FCaretPos, 5);
    // A V key-down with no modifier held is not a paste; the text must stay as it is.
    KeyDown(*f.control, 'V'); // without Ctrl
    EXPECT_EQ(f.control->Text(), "ax\r\nyefg");
    // The text now has 8 characters; another 4-byte paste would make 12, over the limit of 9.
    f.control->SetMaxLength(9);
    {
        HeldKeys ctrl{VK_CONTROL};
        KeyDown(*f.control, 'V');
    }
    EXPECT_EQ(f.control->Text(), "ax\r\nyefg") << "would exceed MaxLength: beep, no change";
    ::SendMessageW(f.control->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(f.control->Text(), "ax\r\nyefg") << "WM_PASTE inserts nothing";
}

// Focus loss and regain on a plain Field: the text is set before the first focus, and Margin stays
// as the control sets it.
TEST(EditMessages, FocusGainAndLoss) {
    Field f(200, 23);
    f.control->SetText("abcdefghij");
    f.control->SetFocus();
    // The first focus gain selects all ten characters with the caret at the end.
    EXPECT_EQ(StateOf(*f.control), (Sel{10, 0, 10}));
    // Two Left move the caret from 10 to 8; Shift+Left then selects one character and puts the
    // caret at 7.
    KeyDown(*f.control, VK_LEFT);
    KeyDown(*f.control, VK_LEFT);
    {
        HeldKeys shift{VK_SHIFT};
        KeyDown(*f.control, VK_LEFT);
    }
    // Giving the focus to the form is what makes the field lose it.
    f.form->SetFocus();
    EXPECT_EQ(StateOf(*f.control), (Sel{7, 0, 0})) << "focus loss clears the selection, keeps the caret";
    // A text of length 3 while the caret stays at 7.
    f.control->SetText("abc"); // shorter than the caret's place
    PixelSurface s(200, 23);
    f.PaintInto(s); // no failure with the caret beyond the text
    // A new focus gain selects all of the shorter text, so the caret becomes 3.
    f.control->SetFocus();
    EXPECT_EQ(StateOf(*f.control), (Sel{3, 0, 3}));
}

// CM_WANTSPECIALKEY answers 1 for the keys the field handles itself: Left and Right, not Up and
// Down.
TEST(EditMessages, ArrowKeysAreKeptAndDisabledFieldIgnoresTheMouse) {
    Field f(100, 23);
    EXPECT_EQ(f.control->Perform(CM_WANTSPECIALKEY, VK_LEFT), 1);
    EXPECT_EQ(f.control->Perform(CM_WANTSPECIALKEY, VK_RIGHT), 1);
    EXPECT_EQ(f.control->Perform(CM_WANTSPECIALKEY, VK_UP), 0);
    EXPECT_EQ(f.control->Perform(CM_WANTSPECIALKEY, VK_DOWN), 0);
    f.control->SetText("abc");
    // While disabled, the press, release and double click below must neither take the focus nor
    // move the caret from 0.
    f.control->SetEnabled(false);
    Press(*f.control, 10, 10);
    Release(*f.control, 10, 10);
    SendMouse(*f.control, WM_LBUTTONDBLCLK, 10, 10, MK_LBUTTON);
    EXPECT_FALSE(f.control->Focused());
    EXPECT_EQ(StateOf(*f.control), (Sel{0, 0, 0}));
}

// Mouse positions from the field's own font: just right of caret place k.
struct MouseField : Field {
    // An unfocused field with ten letters; the tests click into it with positions computed by At.
    MouseField() : Field(200, 23) {
        control->SetMargin(3);
        control->SetText("ABCDEFGHIJ");
        Pump();
    }
    // Margin 3, plus the width of the first k characters, plus one pixel: the point lies just
    // right of the boundary before character k, which should hit caret place k. If "ABC" were 21
    // pixels wide, At(3) would be 25.
    int At(int k) { return 3 + control->GetTextWidth(control->Text().substr(0, static_cast<size_t>(k))) + 1; }
};

TEST(EditMouse, ClickDragShiftClickAndDoubleClick) {
    MouseField f;
    TTarnNLEdit& e = *f.control;
    // The field is unfocused, so this click gives it the focus; the caret from the click, 7,
    // replaces the select-all a focus gain gives otherwise.
    Press(e, f.At(7), 10); // unfocused: the click's caret replaces the select-all
    Release(e, f.At(7), 10);
    EXPECT_TRUE(e.Focused());
    EXPECT_EQ(StateOf(e), (Sel{7, 0, 0}));

    // A drag's description, press and release x, and the expected state; each drag starts from
    // whatever the previous one left.
    struct Drag {
        const char* what;
        int from, to;
        Sel after;
    } drags[] = {
        {"leftwards from 7 to 3", f.At(7), f.At(3), {7, 3, 4}},
        {"rightwards from 3 to 7", f.At(3), f.At(7), {7, 3, 4}},
        {"past the left margin", f.At(7), 1, {0, 0, 7}},
        {"past the right edge", f.At(7), 230, {10, 7, 3}},
    };
    // The moves carry MK_LBUTTON so the control treats them as a drag; a move halfway and one at
    // the end stand for a real mouse path. x 1 lies left of the margin and 230 right of the
    // 200-pixel field, so they reach places 0 and 10.
    for (const Drag& d : drags) {
        Press(e, d.from, 10);
        SendMouse(e, WM_MOUSEMOVE, (d.from + d.to) / 2, 10, MK_LBUTTON);
        SendMouse(e, WM_MOUSEMOVE, d.to, 10, MK_LBUTTON);
        Release(e, d.to, 10);
        EXPECT_EQ(StateOf(e), d.after) << d.what;
    }

    // A plain click at place 2 sets where the selection starts; the Shift+click at place 6 extends
    // it to start 2, length 4, caret 6.
    Press(e, f.At(2), 10);
    Release(e, f.At(2), 10);
    {
        HeldKeys shift{VK_SHIFT};
        Press(e, f.At(6), 10);
        Release(e, f.At(6), 10);
    }
    EXPECT_EQ(StateOf(e), (Sel{6, 2, 4})) << "Shift+click";

    // The double click selects all ten characters and puts the caret at the end.
    SendMouse(e, WM_LBUTTONDBLCLK, f.At(4), 10, MK_LBUTTON);
    Release(e, f.At(4), 10);
    EXPECT_EQ(StateOf(e), (Sel{10, 0, 10})) << "double click";
}

// With Shift held on the first click into an unfocused field, the selection runs from the clicked
// place 4 to the end, 10: start 4, length 6.
TEST(EditMouse, ShiftClickIntoAnUnfocusedFieldSelectsToTheEnd) {
    MouseField f;
    HeldKeys shift{VK_SHIFT};
    Press(*f.control, f.At(4), 10);
    Release(*f.control, f.At(4), 10);
    EXPECT_EQ(StateOf(*f.control), (Sel{4, 4, 6}));
}

// A font in which every character of the examples is 8 pixels wide, when this system has one.
bool UseEightPixelFont(TTarnNLEdit& e) {
    // Tries each face at heights 10 to 16 and keeps the first that fits. On success that font
    // stays set on the field; on failure the last one tried does.
    for (const char* name : {"Courier New", "Liberation Mono", "Courier"}) {
        for (int height = 10; height <= 16; ++height) {
            TFont font = e.Font();
            font.Name = name;
            font.Height = height;
            e.SetFont(font);
            // Both the whole string and each letter must measure right, so a font whose letters
            // differ, or whose pairs do not add up, is rejected.
            bool all = e.GetTextWidth("abcdefghij") == 80;
            for (char c : std::string("abcdefghij")) all = all && e.GetTextWidth(std::string(1, c)) == 8;
            if (all) return true;
        }
    }
    return false;
}

TEST(EditHitTest, HitsAndScrollingWithAnEightPixelFont) {
    Field f(100, 23);
    TTarnNLEdit& e = *f.control;
    // Every position below assumes 8-pixel characters, so without such a font the test is skipped.
    if (!UseEightPixelFont(e)) GTEST_SKIP() << "no 8-pixel fixed font here; the model's unit tests cover the rules";
    e.SetMargin(3);
    e.SetText("abcd");
    e.SetFocus(); // caret at the end
    e.UpdateVisibleRange();
    // In the 100-pixel field all four characters fit: the first visible is 1 and the last 4.
    ASSERT_EQ(e.Model().FFirstVisible, 1);
    ASSERT_EQ(e.Model().FLastVisible, 4);
    // With Margin 3 and 8-pixel characters the table expects x 5 and 10 to hit place 0, 11 and 14
    // place 1, 15 place 2, and everything from 34 on, past the text, the end, 4.
    const std::pair<int, int> hits[] = {{5, 0}, {10, 0}, {11, 1}, {14, 1}, {15, 2}, {34, 4}, {35, 4}, {90, 4}};
    for (auto [x, index] : hits) EXPECT_EQ(e.CaretIndexAt(x), index) << "x " << x;

    // At 50 pixels, 50 - 2 * 3 = 44 leaves room for five whole 8-pixel characters of ten. End
    // shows 6 to 10, Home ends the view at 5, and six Right from 0 put the caret at 6, which
    // scrolls the view to 2 to 6.
    e.SetBounds(10, 10, 50, 23);
    e.SetText("abcdefghij");
    e.SetFocus();
    KeyDown(e, VK_END);
    e.UpdateVisibleRange();
    EXPECT_EQ(e.Model().FFirstVisible, 6);
    EXPECT_EQ(e.Model().FLastVisible, 10);
    KeyDown(e, VK_HOME);
    e.UpdateVisibleRange();
    EXPECT_EQ(e.Model().FLastVisible, 5);
    for (int i = 0; i < 6; ++i) KeyDown(e, VK_RIGHT);
    e.UpdateVisibleRange();
    EXPECT_EQ(e.Model().FFirstVisible, 2);
    EXPECT_EQ(e.Model().FLastVisible, 6);
}

// ---- painting ----

RECT TextPixels(const PixelSurface& s, const RECT& area, COLORREF background) {
    // The bounding box of the pixels inside the area that differ from the background.
    return s.BoundsOfNot(area, background);
}

// The field as an installer shows it: white, black highlight, simple shaded outline, a path with a
// cp1250 letter.
TEST(EditPixels, TheInstallersField) {
    Field f(368, 23);
    TTarnNLEdit& e = *f.control;
    e.SetMargin(3);
    e.SetColor(clWhite);
    e.SetHighlightColor(clBlack);
    e.SetOutline(otSimpleShaded);
    e.SetText("C:\\Program Files\\Uk\xE1zka");
    PixelSurface s(368, 23);
    f.PaintInto(s);
    // The expected frame: a black rectangle from (0, 0) to (366, 21), a silver shadow one pixel
    // right and below it in column 367 and row 22, a silver inner line along row 1 and column 1,
    // and the corners (367, 0) and (0, 22) left in the field's white.
    for (int x = 0; x <= 366; ++x) {
        ASSERT_EQ(s.At(x, 0), 0u) << "black top " << x;
        ASSERT_EQ(s.At(x, 21), 0u) << "black bottom " << x;
    }
    for (int y = 0; y <= 21; ++y) {
        ASSERT_EQ(s.At(0, y), 0u) << "black left " << y;
        ASSERT_EQ(s.At(366, y), 0u) << "black right " << y;
    }
    for (int y = 1; y <= 22; ++y) ASSERT_EQ(s.At(367, y), 0xC0C0C0u) << "silver shadow x 367, y " << y;
    for (int x = 2; x <= 367; ++x) ASSERT_EQ(s.At(x, 22), 0xC0C0C0u) << "silver shadow y 22, x " << x;
    for (int x = 1; x <= 365; ++x) ASSERT_EQ(s.At(x, 1), 0xC0C0C0u) << "silver inner top " << x;
    for (int y = 1; y <= 20; ++y) ASSERT_EQ(s.At(1, y), 0xC0C0C0u) << "silver inner left " << y;
    EXPECT_EQ(s.At(367, 0), 0xFFFFFFu);
    EXPECT_EQ(s.At(0, 22), 0xFFFFFFu);
    // The text is searched inside the frame, past its inner silver line and before the right and
    // bottom black lines.
    const RECT text = TextPixels(s, RECT{2, 2, 366, 21}, 0xFFFFFF);
    ASSERT_LT(text.left, text.right) << "text drawn";
    EXPECT_GE(text.left, 3);
    EXPECT_LE(text.left, 5) << "starts at x 3";
    EXPECT_GE(text.top, 3) << "first line starts at y 3";
    // Every black pixel of the inner area lies in the text's box, so nothing else inside the frame
    // is drawn black while unfocused.
    EXPECT_EQ(s.Count(RECT{2, 2, 366, 21}, 0), s.Count(text, 0)) << "unfocused: the text in the Font colour only";

    // The focus gain selects all, so the repaint shows one selected piece and the caret at the
    // end.
    e.SetFocus();
    f.PaintInto(s);
    POINT caret{};
    ::GetCaretPos(&caret);
    EXPECT_EQ(caret.y, 3);
    EXPECT_EQ(caret.x, 3 + e.GetTextWidth(e.Text())) << "at the end after the focus gain";
    // All selected: one piece, white on the HighlightColor (black) from (3, 3).
    EXPECT_EQ(s.At(3, 3), 0u);
    const int textWidth = e.GetTextWidth(e.Text());
    const RECT piece{3, 3, 3 + textWidth, 3 + e.GetTextHeight()};
    // Every pixel of the piece is either the black highlight or a white character pixel.
    EXPECT_EQ(s.Count(piece, 0) + s.Count(piece, 0xFFFFFF), (piece.right - piece.left) * (piece.bottom - piece.top));
    EXPECT_GT(s.Count(piece, 0xFFFFFF), 0) << "white characters";
    // One pixel past the text the field's white shows again.
    EXPECT_EQ(s.At(3 + textWidth + 1, 5), 0xFFFFFFu) << "no highlight past the text";
}

TEST(EditPixels, ASelectionIsItsOwnPieceWhiteOnHighlightColor) {
    // White Color and FocusedColor leave only the text and the highlight to tell apart; 0x0000FF
    // as a COLORREF is red.
    Focused f("abcdefg", 200, 30);
    TTarnNLEdit& e = *f.control;
    e.SetColor(clWhite);
    e.SetFocusedColor(clWhite);
    e.SetHighlightColor(0x0000FF);
    // Home, two Right and three Shift+Right give caret 5 and the selection "cde", start 2 length
    // 3.
    KeyDown(e, VK_HOME);
    KeyDown(e, VK_RIGHT);
    KeyDown(e, VK_RIGHT);
    {
        HeldKeys shift{VK_SHIFT};
        for (int i = 0; i < 3; ++i) KeyDown(e, VK_RIGHT);
    }
    ASSERT_EQ(StateOf(e), (Sel{5, 2, 3}));
    PixelSurface s(200, 30);
    f.PaintInto(s);
    const int h = e.GetTextHeight();
    // a, b and c are the x where "ab", "abcde" and "abcdefg" end, Margin 3 included; p0, p1 and p2
    // are the unselected, selected and unselected pieces, each the text height tall from y 3.
    const int a = 3 + e.GetTextWidth("ab"), b = 3 + e.GetTextWidth("abcde"), c = 3 + e.GetTextWidth("abcdefg");
    const RECT p0{3, 3, a, 3 + h}, p1{a, 3, b, 3 + h}, p2{b, 3, c, 3 + h};
    const int area = (b - a) * h;
    EXPECT_EQ(s.Count(p1, 0x0000FF) + s.Count(p1, 0xFFFFFF), area) << "selected piece: highlight and white only";
    // More than half of the selected piece is highlight colour, so it is a filled block and not
    // only coloured letters.
    EXPECT_GT(s.Count(p1, 0x0000FF), area / 2);
    EXPECT_EQ(s.Count(p0, 0x0000FF), 0);
    EXPECT_EQ(s.Count(p2, 0x0000FF), 0);
    EXPECT_GT(s.CountNot(p0, 0xFFFFFF), 0) << "ab drawn";
    EXPECT_GT(s.CountNot(p2, 0xFFFFFF), 0) << "fg drawn";
    POINT caret{};
    ::GetCaretPos(&caret);
    EXPECT_EQ(caret.x, b);
}

TEST(EditPixels, EachOutlineKind) {
    // Green as the field's Color marks every pixel the frame does not cover; face is the system
    // button face colour that the smooth 3D frame leaves on its inner ring.
    const COLORREF green = 0x00FF00, face = ColorToRGB(clBtnFace);
    struct Case {
        TOutlineType outline;
        // Points of the 60 x 20 field and the colour each must show for this outline.
        std::vector<std::pair<POINT, COLORREF>> pixels;
    } cases[] = {
        {otNone, {{{0, 0}, green}, {{59, 19}, green}}},
        {otSimpleSingle, {{{0, 0}, 0}, {{59, 0}, 0}, {{59, 19}, 0}, {{0, 19}, 0}, {{30, 19}, 0}, {{1, 1}, green}}},
        {otSimpleDouble,
         {{{0, 0}, 0}, {{59, 19}, 0}, {{1, 1}, 0}, {{58, 1}, 0}, {{58, 18}, 0}, {{1, 18}, 0}, {{2, 2}, green}}},
        {otSimpleShaded,
         {{{0, 0}, 0}, {{58, 0}, 0}, {{58, 18}, 0}, {{0, 18}, 0}, {{59, 0}, green}, {{0, 19}, green},
          {{59, 19}, 0xC0C0C0}, {{59, 1}, 0xC0C0C0}, {{2, 19}, 0xC0C0C0}, {{1, 1}, 0xC0C0C0}, {{57, 1}, 0xC0C0C0},
          {{1, 17}, 0xC0C0C0}, {{2, 2}, green}}},
        {ot3D,
         {{{30, 0}, ColorToRGB(clBtnShadow)}, {{0, 10}, ColorToRGB(clBtnShadow)},
          {{30, 1}, ColorToRGB(cl3DDkShadow)}, {{1, 10}, ColorToRGB(cl3DDkShadow)},
          {{30, 19}, ColorToRGB(clBtnHighlight)}, {{59, 10}, ColorToRGB(clBtnHighlight)},
          {{30, 18}, ColorToRGB(cl3DLight)}, {{58, 10}, ColorToRGB(cl3DLight)}, {{2, 2}, green}}},
        {ot3dSmooth,
         {{{0, 0}, 0x646464}, {{30, 0}, 0x646464}, {{0, 10}, 0x646464}, {{0, 19}, 0x646464}, {{59, 0}, 0xC8C8C8},
          {{59, 10}, 0xC8C8C8}, {{30, 19}, 0xC8C8C8}, {{30, 1}, face}, {{1, 10}, face}, {{58, 10}, face},
          {{30, 18}, face}, {{2, 2}, green}}},
    };
    // A fresh field per case keeps one outline from carrying into the next; a failure prints the
    // found colour in hex.
    for (const Case& c : cases) {
        Field f(60, 20);
        f.control->SetColor(green);
        f.control->SetOutline(c.outline);
        PixelSurface s(60, 20);
        f.PaintInto(s);
        for (const auto& [p, want] : c.pixels)
            EXPECT_EQ(s.At(p.x, p.y), want) << "outline " << c.outline << " at " << p.x << "," << p.y << ": "
                                            << Hex(s.At(p.x, p.y));
    }
}

// A text of exactly the wanted width in the field's font, from two characters.
std::string TextOfWidth(TTarnNLEdit& e, int width) {
    // Tries every run of n copies of one letter followed by k of another, n and k up to 12, in
    // this order, and returns the first with the wanted width; the letters mix narrow and wide
    // glyphs so many widths can be reached.
    const std::string letters = "ilI.1jtfrWMmwabcdeo";
    for (char a : letters)
        for (char b : letters)
            for (int n = 0; n <= 12; ++n)
                for (int k = 0; k <= 12; ++k) {
                    const std::string t = std::string(static_cast<size_t>(n), a) + std::string(static_cast<size_t>(k), b);
                    if (!t.empty() && e.GetTextWidth(t) == width) return t;
                }
    // No such text: the empty string, which the caller asserts against.
    return {};
}

TEST(EditPixels, AlignmentPlacesTheText) {
    Field f(100, 23);
    TTarnNLEdit& e = *f.control;
    e.SetMargin(3);
    e.SetAlignment(taCenter);
    // In a 100-pixel field the free space is 59 for a 41-pixel text and 61 for a 39-pixel text;
    // their halves, 29.5 and 30.5, are expected to land on 29 and 31.
    for (auto [total, x0] : {std::pair{41, 29}, std::pair{39, 31}}) {
        const std::string text = TextOfWidth(e, total);
        ASSERT_FALSE(text.empty()) << "no text of width " << total;
        e.SetText(text);
        e.SetFocus();
        // Home puts the caret at the first pixel of the text, so its x tells where the centred
        // text starts.
        KeyDown(e, VK_HOME);
        PixelSurface s(100, 23);
        f.PaintInto(s);
        POINT caret{};
        ::GetCaretPos(&caret);
        EXPECT_EQ(caret.x, x0) << "total " << total;
        // Handing the focus back to the form makes the next SetFocus a fresh focus gain.
        f.form->SetFocus();
    }
    e.SetAlignment(taRightJustify);
    e.SetText("abc");
    // The right-justified text ends at 100 - 3 = 97, where the caret sits after the focus gain.
    e.SetFocus(); // caret at the end
    PixelSurface s(100, 23);
    f.PaintInto(s);
    POINT caret{};
    ::GetCaretPos(&caret);
    EXPECT_EQ(caret.x, 100 - 3) << "the text ends at W - M";
}

TEST(EditPixels, TransparentShowsThePictureBehindDarkenedWhileFocused) {
    // A one-colour picture of 300 x 100, larger than the field, so any pixel of the field can show
    // it.
    SolidPicture picture(RGB(100, 150, 200));
    Field f(120, 23);
    TTarnNLEdit& e = *f.control;
    e.SetOutline(otNone);
    e.SetTransparent(true);
    e.SetImage(picture.image);
    PixelSurface s(120, 23);
    f.PaintInto(s);
    EXPECT_EQ(s.At(60, 12), RGB(100, 150, 200)) << Hex(s.At(60, 12));
    e.SetFocus();
    f.PaintInto(s);
    // Focused, each channel is 10 lower: 100, 150, 200 become 90, 140, 190.
    EXPECT_EQ(s.At(60, 12), RGB(90, 140, 190)) << Hex(s.At(60, 12));
    // Without a picture, the focused field fills with FocusedColor even though Transparent stays
    // on.
    e.SetImage(nullptr);
    e.SetFocusedColor(0x00FF00);
    f.PaintInto(s);
    EXPECT_EQ(s.At(60, 12), 0x00FF00u) << "no picture, focused: FocusedColor";
}

TEST(EditPixels, DisabledFieldKeepsItsFrameAndShowsTextInTheFontColour) {
    Field f(120, 23);
    TTarnNLEdit& e = *f.control;
    e.SetMargin(3);
    e.SetText("abc");
    // Green fills the disabled field; the font's blue, 0xFF0000 as a COLORREF, must still show in
    // the text area rather than a greyed colour.
    e.SetDisabledColor(0x00FF00);
    e.SetOutline(otSimpleSingle);
    TFont font = e.Font();
    font.Color = 0xFF0000;
    e.SetFont(font);
    e.SetEnabled(false);
    PixelSurface s(120, 23);
    f.PaintInto(s);
    EXPECT_EQ(s.At(0, 0), 0u);
    EXPECT_EQ(s.At(60, 12), 0x00FF00u);
    EXPECT_GT(s.Count(RECT{3, 3, 117, 20}, 0xFF0000), 0);
}

} // namespace
