// TTarnNLButton behaviour with real window messages: clicks, keys, the three
// flags, the setters' repaint rules and a new button's defaults.
#include <gtest/gtest.h>

#include <memory>

#include "kit/TarnNLButton.h"
#include "kit_test_support.h"
#include "window_support.h"

using namespace forms;
using namespace kit;
using namespace testing_support;

namespace {

// Fixture with two 87 x 23 buttons side by side on a host form, both given the form as owner and
// kept as plain pointers; `other` is there so focus can be moved off `button`. Mouse coordinates
// sent to `button` are its own client coordinates, so x = 120 or 300 lies past its 87-pixel width.
struct ButtonBehaviour : ::testing::Test {
    std::unique_ptr<TForm> form{MakeHostForm()};
    TTarnNLButton* button = new TTarnNLButton(form.get());
    TTarnNLButton* other = new TTarnNLButton(form.get());
    std::vector<TNLButtonFlags> clicks; // the flags at each OnClick
    void SetUp() override {
        button->SetParent(form.get());
        button->SetBounds(10, 10, 87, 23);
        other->SetParent(form.get());
        other->SetBounds(120, 10, 87, 23);
        // Each click appends the flags the button has while OnClick runs, so a test can check the
        // count of clicks and the look shown during each one.
        button->OnClick = [this](TComponent* sender) {
            // The sender must be the button itself, not the form or the other button.
            EXPECT_EQ(sender, button);
            clicks.push_back(button->Flags());
        };
    }
};

} // namespace

// A fresh button's defaults: 185 x 41, the Win2k look, glyph on the left, no caption or glyph, no
// image, no flags, enabled and visible, and colour and font taken from the parent.
TEST(ButtonDefaults, NewButton) {
    std::unique_ptr<TForm> form(MakeHostForm());
    auto* b = new TTarnNLButton(form.get());
    EXPECT_EQ(b->Width(), 185);
    EXPECT_EQ(b->Height(), 41);
    EXPECT_EQ(b->ButtonType(), btWin2k);
    EXPECT_EQ(b->ButtonLayout(), blGlyphleft);
    EXPECT_EQ(b->Caption(), "");
    EXPECT_TRUE(b->Glyph().Empty());
    EXPECT_FALSE(b->TabStop());
    EXPECT_EQ(b->TabOrder(), -1);
    EXPECT_FALSE(b->Transparent());
    EXPECT_FALSE(b->Border());
    EXPECT_EQ(b->Image(), nullptr);
    EXPECT_EQ(b->Flags(), 0u);
    EXPECT_EQ(b->Tag, 0);
    EXPECT_TRUE(b->Enabled());
    EXPECT_TRUE(b->Visible());
    EXPECT_TRUE(b->ParentColor());
    EXPECT_TRUE(b->ParentFont());
    // No window exists yet; it comes only after SetParent and HandleNeeded, and ControlStyle is
    // checked after that.
    EXPECT_FALSE(b->HandleAllocated());
    b->SetParent(form.get());
    b->HandleNeeded();
    EXPECT_EQ(b->ControlStyle(), unsigned(csCaptureMouse | csClickEvents | csSetCaption | csOpaque | csDoubleClicks));
    // ParentColor is true, so the button takes the form's colour.
    EXPECT_EQ(b->Color(), form->Color());
    // Not a tab stop: Tab passes it by.
    auto* edit_like = new TTarnNLButton(form.get());
    edit_like->SetParent(form.get());
    edit_like->SetTabStop(true);
    // Only edit_like is a tab stop, so Tab posted to the form must land on it and pass over b.
    edit_like->SetLeft(200);
    ::PostMessageW(form->Handle(), WM_KEYDOWN, VK_TAB, 1);
    Pump();
    EXPECT_TRUE(edit_like->Focused());
    EXPECT_FALSE(b->Focused());
}

// Setting a type on a button with no parent throws, since the type change needs the parent for the
// window region.
TEST(ButtonDefaults, ButtonTypeNeedsAParentForTheWindowRegion) {
    TTarnNLButton orphan(nullptr);
    EXPECT_THROW(orphan.SetButtonType(btXP), std::exception);
}

// The release at (80, 20) is still inside 87 x 23, so it clicks. The click sees bfPressed |
// bfFocused, because the pressed flag is cleared only after OnClick returns; after that only
// bfFocused is left.
TEST_F(ButtonBehaviour, PressAndReleaseInsideClicksOnceWhileStillPressed) {
    Press(*button, 5, 5);
    EXPECT_EQ(button->Flags(), unsigned(bfPressed | bfFocused));
    EXPECT_TRUE(button->Focused());
    Release(*button, 80, 20);
    EXPECT_EQ(clicks, (std::vector<TNLButtonFlags>{bfPressed | bfFocused}));
    EXPECT_EQ(button->Flags(), unsigned(bfFocused));
}

// Moving over the button sets bfHover; the press then replaces it with bfPressed | bfFocused. With
// the mouse captured, moving off the button keeps the pressed look, and a release outside gives no
// click.
TEST_F(ButtonBehaviour, ReleaseOutsideDoesNotClickAndThePressedLookLastsUntilTheRelease) {
    SendMouse(*button, WM_MOUSEMOVE, 5, 5);
    EXPECT_EQ(button->Flags(), unsigned(bfHover));
    Press(*button, 5, 5);
    SendMouse(*button, WM_MOUSEMOVE, 120, 5, MK_LBUTTON); // off the button, captured
    EXPECT_EQ(button->Flags(), unsigned(bfPressed | bfFocused));
    Release(*button, 120, 5);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(button->Flags(), unsigned(bfFocused));
}

// The double-click message that follows a full click neither shows the button pressed nor makes
// its release click again, so only one click is counted.
TEST_F(ButtonBehaviour, DoubleClickClicksOnceAndItsSecondPressIsNoPress) {
    Press(*button, 5, 5);
    Release(*button, 5, 5);
    SendMouse(*button, WM_LBUTTONDBLCLK, 5, 5, MK_LBUTTON);
    EXPECT_FALSE(button->Flags() & bfPressed);
    Release(*button, 5, 5);
    EXPECT_EQ(clicks.size(), 1u);
}

// Enter clicks at the first key down and at both later key downs, and it never sets bfPressed:
// each click sees only bfFocused.
TEST_F(ButtonBehaviour, EnterClicksAtEveryKeyDownWithoutThePressedLook) {
    button->SetFocus();
    KeyDown(*button, VK_RETURN);
    KeyDown(*button, VK_RETURN, true);
    KeyDown(*button, VK_RETURN, true);
    KeyUp(*button, VK_RETURN);
    EXPECT_EQ(clicks, (std::vector<TNLButtonFlags>{bfFocused, bfFocused, bfFocused}));
    EXPECT_EQ(button->Flags(), unsigned(bfFocused));
}

// Space clicks at each of its two key downs and shows pressed from the first one; the key up only
// clears bfPressed and adds no click.
TEST_F(ButtonBehaviour, SpaceClicksAtEveryKeyDownAndShowsPressedUntilReleased) {
    button->SetFocus();
    KeyDown(*button, VK_SPACE);
    KeyDown(*button, VK_SPACE, true);
    EXPECT_EQ(button->Flags(), unsigned(bfFocused | bfPressed));
    KeyUp(*button, VK_SPACE);
    EXPECT_EQ(clicks, (std::vector<TNLButtonFlags>{bfFocused | bfPressed, bfFocused | bfPressed}));
    EXPECT_EQ(button->Flags(), unsigned(bfFocused));
}

// The keys are posted, so they reach the focused button through the message loop that Pump runs
// rather than by direct sends.
TEST_F(ButtonBehaviour, KeysThroughTheMessageLoopReachTheFocusedButton) {
    button->SetFocus();
    ::PostMessageW(button->Handle(), WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageW(button->Handle(), WM_KEYDOWN, VK_SPACE, 1);
    Pump();
    EXPECT_EQ(clicks.size(), 2u);
    // Releases Space so the button is not left shown pressed.
    KeyUp(*button, VK_SPACE);
}

// OnKeyDown sets the key to 0, so neither Enter nor Space clicks, and Space does not show pressed.
TEST_F(ButtonBehaviour, KeyConsumedByOnKeyDownGoesNoFurther) {
    button->OnKeyDown = [](TComponent*, WORD& key, TShiftState) { key = 0; };
    KeyDown(*button, VK_RETURN);
    KeyDown(*button, VK_SPACE);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(button->Flags() & bfPressed, 0u);
}

// The steps run in order on one button, and each expects the flags left by the step before it.
// Losing focus with Space held keeps bfPressed; the later key up then clears it with no focus. A
// left press gives focus, and a release at (300, 300) is outside.
TEST_F(ButtonBehaviour, FlagTransitions) {
    struct Step { std::function<void()> act; TNLButtonFlags after; const char* what; };
    const Step steps[] = {
        {[&] { button->Perform(CM_MOUSEENTER); }, bfHover, "mouse enters"},
        {[&] { button->SetFocus(); }, bfHover | bfFocused, "focus gained"},
        {[&] { button->Perform(CM_MOUSELEAVE); }, bfFocused, "mouse leaves"},
        {[&] { KeyDown(*button, VK_RETURN); }, bfFocused, "Enter"},
        {[&] { KeyDown(*button, VK_SPACE); }, bfFocused | bfPressed, "Space pressed"},
        {[&] { other->SetFocus(); }, bfPressed, "focus lost with Space held"},
        {[&] { KeyUp(*button, VK_SPACE); }, 0, "Space released"},
        {[&] { Press(*button, 3, 3); }, bfFocused | bfPressed, "left press focuses"},
        {[&] { Release(*button, 300, 300); }, bfFocused, "left release anywhere"},
        {[&] { other->SetFocus(); }, 0, "focus lost"},
        {[&] { KeyDown(*button, 'A'); }, 0, "other keys"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(button->Flags(), s.after) << s.what;
    }
    EXPECT_EQ(clicks.size(), 2u); // Enter and Space; the press was released outside
}

// A disabled button takes no focus and sets no flag on a press; the release ends the mouse
// sequence.
TEST_F(ButtonBehaviour, DisabledButtonIgnoresAPress) {
    button->SetEnabled(false);
    Press(*button, 5, 5);
    EXPECT_FALSE(button->Focused());
    // The press sets no flag at all, not even bfFocused.
    EXPECT_EQ(button->Flags(), 0u);
    Release(*button, 5, 5);
}

// The events come in pairs that undo each other (enter/leave, focus/unfocus, Space down/up,
// disable/enable), so each one is a real change. Validate before each event clears pending paints,
// so only that event's request is seen.
TEST_F(ButtonBehaviour, EveryFlagChangeAndEnableChangeRepaints) {
    const std::function<void()> events[] = {
        [&] { button->Perform(CM_MOUSEENTER); }, [&] { button->Perform(CM_MOUSELEAVE); },
        [&] { button->SetFocus(); },             [&] { other->SetFocus(); },
        [&] { KeyDown(*button, VK_SPACE); },     [&] { KeyUp(*button, VK_SPACE); },
        [&] { button->SetEnabled(false); },      [&] { button->SetEnabled(true); },
    };
    for (const auto& e : events) {
        Validate(button->Handle());
        e();
        EXPECT_TRUE(InvalidatedSince(button->Handle()));
    }
}

// Setters compare the new value with the current one and repaint only on a change; the caption
// compare is case-sensitive, so "ANO" after "Ano" repaints. The glyph repaints on every call,
// SetImage(nullptr) never does, and the colour repaints.
TEST_F(ButtonBehaviour, SettersRepaintOnlyOnAChangeExceptGlyph) {
    struct Case { const char* what; std::function<void()> set; bool repaints; };
    TBitmap glyph;
    glyph.SetSize(4, 4);
    button->SetCaption("Ano");
    // The cases run in order, and each "same" case relies on the value left by the defaults or by
    // the case before it: btWin2k, blGlyphleft, no border, not transparent, and the caption set
    // just above.
    const Case cases[] = {
        {"same type", [&] { button->SetButtonType(btWin2k); }, false},
        {"new type", [&] { button->SetButtonType(btXP); }, true},
        {"same caption", [&] { button->SetCaption("Ano"); }, false},
        {"caption in another case", [&] { button->SetCaption("ANO"); }, true},
        {"same layout", [&] { button->SetButtonLayout(blGlyphleft); }, false},
        {"new layout", [&] { button->SetButtonLayout(blGlyphRight); }, true},
        {"same border", [&] { button->SetBorder(false); }, false},
        {"new border", [&] { button->SetBorder(true); }, true},
        {"same transparent", [&] { button->SetTransparent(false); }, false},
        {"new transparent", [&] { button->SetTransparent(true); }, true},
        {"glyph, always", [&] { button->SetGlyph(glyph); }, true},
        {"glyph again", [&] { button->SetGlyph(glyph); }, true},
        {"image, never", [&] { button->SetImage(nullptr); }, false},
        {"colour", [&] { button->SetColor(clRed); }, true},
    };
    for (const Case& c : cases) {
        Validate(button->Handle());
        c.set();
        EXPECT_EQ(InvalidatedSince(button->Handle()), c.repaints) << c.what;
    }
}

// After the switch to XP, the window region is replaced by a 10 x 10 marker. Setting XP again must
// leave the marker in place, so the region's box still ends at 10; a rebuilt region would replace
// it.
TEST_F(ButtonBehaviour, SameTypeDoesNotRebuildTheRegion) {
    button->SetButtonType(btXP);
    ::SetWindowRgn(button->Handle(), ::CreateRectRgn(0, 0, 10, 10), FALSE); // a marker shape
    button->SetButtonType(btXP);
    // GetWindowRgn copies the window's region into this region, which UniqueRegion holds.
    UniqueRegion r(::CreateRectRgn(0, 0, 0, 0));
    ::GetWindowRgn(button->Handle(), r.get());
    RECT box;
    ::GetRgnBox(r.get(), &box);
    EXPECT_EQ(box.right, 10);
}

// WM_ERASEBKGND returns 1 and draws nothing, so every pixel of the surface keeps kMarker and
// CountNot finds 0.
TEST_F(ButtonBehaviour, EraseBackgroundAnsweredWithoutDrawing) {
    PixelSurface s(87, 23);
    EXPECT_EQ(::SendMessageW(button->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(s.dc()), 0), 1);
    EXPECT_EQ(s.CountNot(RECT{0, 0, 87, 23}, kMarker), 0);
}

// The error ends the handling of the release where it was thrown: the button
// stays as the handler left it (shown pressed) until the next release.
TEST_F(ButtonBehaviour, AnExceptionInOnClickIsReportedAndTheButtonGoesOn) {
    // Collects the text of each error report made while it exists.
    ReportRecorder reports;
    bool fail = true;
    button->OnClick = [&](TComponent*) {
        // The message text is the one the report must carry.
        if (fail) throw std::runtime_error("Invalid data type for 'X'");
        clicks.push_back(button->Flags());
    };
    Press(*button, 5, 5);
    Release(*button, 5, 5);
    // The exception thrown by OnClick during the release is reported once, with its message text.
    EXPECT_EQ(reports.texts, (std::vector<std::string>{"Invalid data type for 'X'"}));
    // Mouse capture is released even though the handler threw.
    EXPECT_EQ(::GetCapture(), nullptr);
    // Enter also reaches the throwing OnClick, which gives a second report.
    KeyDown(*button, VK_RETURN);
    EXPECT_EQ(reports.texts.size(), 2u);
    fail = false;
    // Once OnClick stops throwing, a full press and release clicks once and leaves only bfFocused,
    // which clears the pressed look left by the failed release.
    Press(*button, 5, 5);
    Release(*button, 5, 5);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(button->Flags(), unsigned(bfFocused));
}
