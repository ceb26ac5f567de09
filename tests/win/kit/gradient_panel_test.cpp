// TTarnGradientPanel: the gradient over the whole panel, its caption, and the
// plain panel look while FillGradient is off.
#include <gtest/gtest.h>

#include <memory>

#include "kit/TarnControls.h"
#include "kit_test_support.h"
#include "window_support.h"

using namespace forms;
using namespace kit;
using namespace testing_support;

namespace {

// A 484 x 96 panel at the form's top-left, with a gradient from grey 0x888888 (136 in each
// channel) to the default white second colour and the fill turned on.
struct PanelFixture : ::testing::Test {
    std::unique_ptr<TForm> form{MakeHostForm(600, 200)};
    TTarnGradientPanel* panel = new TTarnGradientPanel(form.get());
    void SetUp() override {
        panel->SetParent(form.get());
        panel->SetBounds(0, 0, 484, 96);
        panel->SetGradientColor1(0x888888);
        panel->SetFillGradient(true);
    }
};

// Within a step of the straight line from 136 to 255 (the platform takes the
// high byte of each 16-bit channel: 136 x 255 shows as 135).
void ExpectRamp(const PixelSurface& s, int length, bool vertical) {
    // Expected red at step i is 136 + 119 * i / length; for example i = 242 of 484 gives 195.5,
    // and the check allows 3 either way.
    for (int i = 0; i < length; ++i) {
        const double expected = 136 + (255 - 136) * double(i) / length;
        // A horizontal ramp is sampled along row 50, a vertical one down column 200.
        const COLORREF c = vertical ? s.At(200, i) : s.At(i, 50);
        EXPECT_NEAR(GetRValue(c), expected, 3.0) << i;
    }
}

} // namespace

// A panel with no owner shows the defaults: both gradient ends white, horizontal, fill off, 185 x
// 41, raised outer bevel.
TEST_F(PanelFixture, NewPanelHasWhiteEndsHorizontalAndNoGradient) {
    TTarnGradientPanel fresh(nullptr);
    EXPECT_EQ(fresh.GradientColor1(), clWhite);
    EXPECT_EQ(fresh.GradientColor2(), clWhite);
    EXPECT_FALSE(fresh.GradientVertical());
    EXPECT_FALSE(fresh.FillGradient());
    EXPECT_EQ(fresh.Width(), 185);
    EXPECT_EQ(fresh.Height(), 41);
    EXPECT_EQ(fresh.BevelOuter(), bvRaised);
}

// The left column is 136 from the top to the bottom pixel, so no bevel is drawn over the gradient,
// and the right end is at least 253. Each column is one colour top to bottom. CountNot equal to
// the whole area means every pixel was painted.
TEST_F(PanelFixture, HorizontalGradientGreyAtTheLeftNearWhiteAtTheRightWithoutBevel) {
    PixelSurface s(484, 96);
    panel->PaintTo(s.dc());
    EXPECT_NEAR(GetRValue(s.At(0, 0)), 136, 1);
    EXPECT_NEAR(GetRValue(s.At(0, 95)), 136, 1); // no bevel at the edge
    EXPECT_GE(GetRValue(s.At(483, 50)), 253);
    EXPECT_EQ(s.At(0, 10), s.At(0, 90));
    EXPECT_EQ(s.At(300, 1), s.At(300, 94));
    EXPECT_EQ(s.CountNot(RECT{0, 0, 484, 96}, kMarker), 484 * 96);
    ExpectRamp(s, 484, false);
}

// In vertical mode the colour changes only with y: at row 40 the left and right ends match.
TEST_F(PanelFixture, VerticalGradientRunsTopToBottom) {
    panel->SetGradientVertical(true);
    PixelSurface s(484, 96);
    panel->PaintTo(s.dc());
    EXPECT_NEAR(GetRValue(s.At(0, 0)), 136, 1);
    EXPECT_GE(GetRValue(s.At(0, 95)), 250);
    EXPECT_EQ(s.At(0, 40), s.At(483, 40));
    ExpectRamp(s, 96, true);
}

// The caption is centred whatever the Alignment, even with taLeftJustify. For each size the
// expected ink box is InkOffset moved by CenterOffset in x and y; the odd sizes 485 x 97 check
// that the rounding matches.
TEST_F(PanelFixture, CaptionCentredByCenterOffsetWhateverTheAlignment) {
    TFont font;
    font.Color = clBlack;
    panel->SetFont(font);
    panel->SetGradientColor1(clWhite);
    panel->SetAlignment(taLeftJustify);
    panel->SetCaption("Instalace programu");
    const SIZE size = TextSize(font, "Instalace programu");
    const RECT ink_offset = InkOffset(font, "Instalace programu");
    for (SIZE panel_size : {SIZE{484, 96}, SIZE{485, 97}, SIZE{300, 41}}) {
        panel->SetBounds(0, 0, panel_size.cx, panel_size.cy);
        PixelSurface s(panel_size.cx, panel_size.cy);
        panel->PaintTo(s.dc());
        RECT expected = ink_offset;
        ::OffsetRect(&expected, CenterOffset(panel_size.cx, size.cx), CenterOffset(panel_size.cy, size.cy));
        const COLORREF ground = s.At(0, 0); // white through the gradient: 255 x 255 shows as 254
        const RECT ink = s.BoundsOfNot(RECT{0, 0, panel_size.cx, panel_size.cy}, ground);
        EXPECT_EQ(ink.left, expected.left) << panel_size.cx;
        EXPECT_EQ(ink.top, expected.top) << panel_size.cy;
        EXPECT_EQ(ink.right, expected.right);
        EXPECT_EQ(ink.bottom, expected.bottom);
        // The pixel just above the middle of the ink is ground colour, so nothing but the text is
        // drawn near it.
        EXPECT_EQ(s.At(ink.left + (ink.right - ink.left) / 2, ink.top - 1), ground);
    }
}

// With the fill off, the panel paints pixel for pixel like a plain TPanel with the same caption,
// bevel and border width, even with GradientColor2 set to red. The top-left pixel is the bevel's
// highlight colour.
TEST_F(PanelFixture, WithoutFillGradientPaintsExactlyLikeAPanel) {
    TPanel plain(form.get());
    plain.SetParent(form.get());
    for (TPanel* p : {static_cast<TPanel*>(panel), &plain}) {
        p->SetBounds(0, 100, 200, 50);
        p->SetCaption("Storno");
        p->SetBevelInner(bvLowered);
        p->SetBorderWidth(2);
    }
    panel->SetFillGradient(false);
    panel->SetGradientColor2(clRed);
    PixelSurface a(200, 50), b(200, 50);
    panel->PaintTo(a.dc());
    plain.PaintTo(b.dc());
    int different = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x) different += a.At(x, y) != b.At(x, y);
    EXPECT_EQ(different, 0);
    EXPECT_EQ(a.At(0, 0), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

// Unlike the button's setters, the gradient setters repaint even when the value set is the same
// one.
TEST_F(PanelFixture, EverySetterRepaintsEvenWithTheSameValue) {
    const std::function<void()> setters[] = {
        [&] { panel->SetGradientColor1(panel->GradientColor1()); },
        [&] { panel->SetGradientColor2(panel->GradientColor2()); },
        [&] { panel->SetGradientVertical(panel->GradientVertical()); },
        [&] { panel->SetFillGradient(panel->FillGradient()); },
    };
    for (const auto& set : setters) {
        Validate(panel->Handle());
        set();
        EXPECT_TRUE(InvalidatedSince(panel->Handle()));
    }
}

// A transparent label on the panel draws its black text only inside its own bounds, and the
// gradient shows under it: at x = 70 the red is 136 + 119 * 70 / 484, about 153.2.
TEST_F(PanelFixture, LabelsOnThePanelDrawOverTheGradient) {
    auto* label = new TLabel(form.get());
    label->SetParent(panel);
    label->SetTransparent(true);
    label->SetBounds(70, 15, 10, 10);
    TFont font;
    font.Color = clBlack;
    label->SetFont(font);
    label->SetCaption("Ano");
    PixelSurface s(484, 96);
    panel->PaintTo(s.dc());
    const RECT on_label{70, 15, 70 + label->Width(), 15 + label->Height()};
    EXPECT_GT(s.Count(on_label, RGB(0, 0, 0)), 0);
    EXPECT_EQ(s.Count(RECT{0, 0, 484, 96}, RGB(0, 0, 0)), s.Count(on_label, RGB(0, 0, 0)));
    EXPECT_NEAR(GetRValue(s.At(70, 15)), 136 + (255 - 136) * 70 / 484.0, 3.0); // the gradient shows through
}
