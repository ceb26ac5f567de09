// TTarnNLCheckBox: its pixels in every style and state, and its behaviour
// under real mouse and key messages.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "controls_support.h"
#include "kit/TarnNLControls.h"
#include "kit/nl_geometry.h"

using namespace forms;
using namespace kit;
using namespace testing_support;

namespace {

using Box = Hosted<TTarnNLCheckBox>;

// Letters of the style art mapped to COLORREF values (0x00BBGGRR); Expected looks each letter up
// with at(), so a letter not listed here throws.
const std::map<char, COLORREF> kColours = {
    {'G', 0x808080}, {'W', 0xFFFFFF}, {'K', 0x000000}, {'S', 0xC0C0C0},
    {'L', 0x40ECFF}, {'D', 0x009CEF}, {'F', 0x6A240A}, {'H', 0xB19388},
};

// One style's expected unchecked box, 13 rows of 13 letters, plus the colour the mark is drawn in
// when enabled and when disabled.
struct StyleArt {
    TCheckBoxStyle style;
    const char* name;
    std::vector<std::string> rows; // the 13 x 13 box, unchecked
    COLORREF markEnabled, markDisabled;
};

// Expands (count, row) pairs in order; for example {{2, "A"}, {1, "B"}} gives A, A, B. Each
// style's counts must add up to 13, which the pixel test asserts.
std::vector<std::string> Rows(std::initializer_list<std::pair<int, const char*>> runs) {
    std::vector<std::string> rows;
    for (auto [count, row] : runs)
        for (int i = 0; i < count; ++i) rows.push_back(row);
    return rows;
}

// Built once on the first call. The order matters, because the black-box test takes index 5 as
// cbsXP.
const std::vector<StyleArt>& Styles() {
    static const std::vector<StyleArt> styles = {
        {cbsWin2k, "cbsWin2k",
         Rows({{1, "GGGGGGGGGGGGW"}, {1, "GKKKKKKKKKKSW"}, {9, "GKWWWWWWWWWSW"}, {1, "GSSSSSSSSSSSW"},
               {1, "GWWWWWWWWWWWW"}}),
         0x000000, 0x808080},
        {cbsFlat, "cbsFlat", Rows({{13, "WWWWWWWWWWWWW"}}), 0x000000, 0x000000},
        {cbsFlatDouble, "cbsFlatDouble",
         Rows({{2, "GGGGGGGGGGGGG"}, {9, "GGWWWWWWWWWGG"}, {2, "GGGGGGGGGGGGG"}}), 0x000000, 0x808080},
        {cbsFlatEx, "cbsFlatEx", Rows({{1, "GGGGGGGGGGGGG"}, {11, "GWWWWWWWWWWWG"}, {1, "GGGGGGGGGGGGG"}}),
         0x000000, 0x808080},
        {cbsOfficeXP, "cbsOfficeXP",
         Rows({{1, "FFFFFFFFFFFFF"}, {11, "FHHHHHHHHHHHF"}, {1, "FFFFFFFFFFFFF"}}), 0xFFFFFF, 0x808080},
        {cbsXP, "cbsXP",
         Rows({{1, "GGGGGGGGGGGGG"}, {1, "GLLLLLLLLLLDG"}, {1, "GLLLLLLLLLDDG"}, {7, "GLLWWWWWWWDDG"},
               {1, "GLDDDDDDDDDDG"}, {1, "GDDDDDDDDDDDG"}, {1, "GGGGGGGGGGGGG"}}),
         0x000000, 0x808080},
    };
    return styles;
}

// The expected 13 x 13 pixels: the style's box with the mark over it.
std::vector<std::vector<COLORREF>> Expected(const StyleArt& art, int mark, bool enabled) {
    // Starts from the style's letters, then paints over the pixels from CheckMarkPixels: mark -1
    // adds nothing, 0 the X of tpX, 1 the tick of tvV.
    std::vector<std::vector<COLORREF>> px(13, std::vector<COLORREF>(13));
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) px[y][x] = kColours.at(art.rows[y][x]);
    if (mark >= 0)
        for (const NlPoint& p : CheckMarkPixels(mark == 1, 0))
            px[p.Y][p.X] = enabled ? art.markEnabled : art.markDisabled;
    return px;
}

// Six styles times three marks times enabled and disabled give 36 paints, each into a fresh 13 x
// 13 surface. Only the first three wrong pixels of a paint are reported, and the count covers the
// rest.
TEST(CheckBoxPixels, EveryStyleWithAndWithoutEachMarkEnabledAndDisabled) {
    Box box(13, 13);
    for (const StyleArt& art : Styles()) {
        ASSERT_EQ(art.rows.size(), 13u) << art.name;
        for (int mark : {-1, 0, 1}) { // none, tpX, tvV
            for (bool enabled : {true, false}) {
                // Every property is set again on each pass so nothing carries over from the
                // combination before.
                box.control->SetStyle(art.style);
                box.control->SetChecked(mark >= 0);
                box.control->SetBoxType(mark == 1 ? tvV : tpX);
                box.control->SetEnabled(enabled);
                PixelSurface s(13, 13);
                box.PaintInto(s);
                const auto want = Expected(art, mark, enabled);
                int wrong = 0;
                for (int y = 0; y < 13; ++y)
                    for (int x = 0; x < 13; ++x)
                        if (s.At(x, y) != want[y][x] && ++wrong <= 3)
                            ADD_FAILURE() << art.name << " mark " << mark << (enabled ? " enabled" : " disabled")
                                          << " at " << x << "," << y << ": " << Hex(s.At(x, y)) << " instead of "
                                          << Hex(want[y][x]);
                EXPECT_EQ(wrong, 0) << art.name << " mark " << mark << (enabled ? " enabled" : " disabled");
            }
        }
    }
}

TEST(CheckBoxPixels, BoxTopForEachHeightAndTheBackgroundAroundIt) {
    // Pairs of control height and expected box top. They match (height - 13) / 2 rounded half to
    // even: 16 gives 1.5, so 2; 18 gives 2.5, so 2; 14 gives 0.5, so 0; 11 gives -1.
    const std::pair<int, int> cases[] = {{11, -1}, {13, 0}, {14, 0}, {16, 2}, {18, 2}};
    for (auto [height, top] : cases) {
        Box box(20, height);
        box.control->SetStyle(cbsFlatEx); // grey frame, white inside
        box.control->SetBackgroundColor(0x00FF00);
        PixelSurface s(20 + 4, height + 4);
        // Painting at offset 2 into a surface 4 pixels larger leaves a band above and below the
        // control; those bands must still hold only kMarker, even when the box top is -1.
        box.PaintInto(s, 2);
        for (int y = 0; y < height; ++y) {
            const int row = y - top; // row of the box, or outside it
            // Rows outside the box show the background, rows 0 and 12 are the grey frame, and the
            // rows between are the white inside.
            const COLORREF want = row < 0 || row > 12 ? 0x00FF00 : row == 0 || row == 12 ? 0x808080 : 0xFFFFFF;
            // Column 5 is inside the 13-pixel box and column 15 is past its right edge, so that
            // column must be background.
            EXPECT_EQ(s.At(2 + 5, 2 + y), want) << "height " << height << " row " << y;
            EXPECT_EQ(s.At(2 + 15, 2 + y), 0x00FF00u) << "right of the box, height " << height << " row " << y;
        }
        EXPECT_EQ(s.CountNot(RECT{0, 0, s.width(), 2}, kMarker), 0) << "drawn above the control";
        EXPECT_EQ(s.CountNot(RECT{0, height + 2, s.width(), s.height()}, kMarker), 0) << "drawn below the control";
    }
}

// (30, 8) lies right of the box on plain background. A new control shows clBtnFace, gains clWindow
// once focused, and shows DisabledColor once disabled.
TEST(CheckBoxPixels, BackgroundFollowsFocusAndEnabled) {
    Box box(40, 16);
    PixelSurface s(40, 16);
    box.PaintInto(s);
    EXPECT_EQ(s.At(30, 8), ColorToRGB(clBtnFace)) << "a new box, not focused";
    box.control->SetFocus();
    box.PaintInto(s);
    EXPECT_EQ(s.At(30, 8), ColorToRGB(clWindow)) << "focused";
    box.control->SetDisabledColor(0x0000FF);
    box.control->SetEnabled(false);
    box.PaintInto(s);
    EXPECT_EQ(s.At(30, 8), 0x0000FFu) << "disabled";
}

// With Transparent set, the picture shows through, and focus darkens each channel by 10 (100, 150,
// 200 becomes 90, 140, 190). Without a picture the focused colour fills the area, and once the
// form takes the focus it is the control's own colour.
TEST(CheckBoxPixels, TransparentShowsThePictureBehindDarkenedWhileFocused) {
    SolidPicture picture(RGB(100, 150, 200));
    Box box(40, 16);
    box.control->SetTransparent(true);
    box.control->SetImage(picture.image);
    PixelSurface s(40, 16);
    box.PaintInto(s);
    EXPECT_EQ(s.At(30, 8), RGB(100, 150, 200)) << Hex(s.At(30, 8));
    box.control->SetFocus();
    box.PaintInto(s);
    EXPECT_EQ(s.At(30, 8), RGB(90, 140, 190)) << "darkened by 10: " << Hex(s.At(30, 8));
    box.control->SetImage(nullptr);
    box.PaintInto(s);
    EXPECT_EQ(s.At(30, 8), ColorToRGB(clWindow)) << "no picture, focused: FocusedColor";
    box.form->SetFocus();
    box.PaintInto(s);
    EXPECT_EQ(s.At(30, 8), ColorToRGB(box.control->TControl::Color())) << "no picture: the control colour";
}

// Background, focused and disabled colours are all black, yet the 13 x 13 paint must equal the
// cbsXP art with the tick, whether focused or not: a control this small has no background left to
// show.
TEST(CheckBoxPixels, TheInstallersBlackBoxWithTheTick) {
    Box box(13, 13);
    TTarnNLCheckBox& c = *box.control;
    c.SetStyle(cbsXP);
    c.SetBoxType(tvV);
    c.SetBackgroundColor(clBlack);
    c.SetFocusedColor(clBlack);
    c.SetDisabledColor(clBlack);
    c.SetChecked(true);
    for (bool focused : {false, true}) {
        if (focused) c.SetFocus();
        PixelSurface s(13, 13);
        box.PaintInto(s);
        // Index 5 of Styles() is cbsXP.
        const auto want = Expected(Styles()[5], 1, true);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x) ASSERT_EQ(s.At(x, y), want[y][x]) << x << "," << y << " focused " << focused;
    }
}

TEST(CheckBoxPixels, CaptionRightOfTheBoxCentredVertically) {
    Box box(120, 30);
    box.control->SetBackgroundColor(clWhite);
    box.control->SetCaption("Souhlasím");
    TFont font = box.control->Font();
    font.Color = 0x0000FF;
    box.control->SetFont(font);
    PixelSurface s(120, 30);
    box.PaintInto(s);
    // Bounds of every non-white pixel right of the 13-pixel box, that is, the caption's drawn
    // extent.
    const RECT text = s.BoundsOfNot(RECT{13, 0, 120, 30}, 0xFFFFFF);
    ASSERT_LT(text.left, text.right) << "caption drawn";
    TCanvas measure(s.dc());
    measure.Font = font;
    const int h = measure.TextHeight("Souhlasím");
    // The caption starts two to four pixels past the box and lies inside the band of one text
    // height centred in the 30-pixel control.
    EXPECT_GE(text.left, 15);
    EXPECT_LE(text.left, 17);
    EXPECT_GE(text.top, CenterOffset(30, h));
    EXPECT_LE(text.bottom, CenterOffset(30, h) + h);
    EXPECT_GT(s.Count(text, 0x0000FF), 0) << "in the font's colour";
}

// Logs each mouse event together with Checked at the moment it fires, so a test can see whether
// the toggle came before or after it.
struct ClickLog {
    std::vector<std::string> events;
    void Attach(TTarnNLCheckBox& c) {
        c.OnMouseDown = [this, &c](TComponent*, TMouseButton, TShiftState, int, int) {
            events.push_back(std::string("down:") + (c.Checked() ? "on" : "off"));
        };
        c.OnClick = [this, &c](TComponent*) { events.push_back(std::string("click:") + (c.Checked() ? "on" : "off")); };
        c.OnMouseUp = [this](TComponent*, TMouseButton, TShiftState, int, int) { events.push_back("up"); };
    }
};

// OnMouseDown sees the old state ("down:off"), so the toggle follows it and comes before OnClick.
// Releasing outside the control still keeps the toggle and only leaves out OnClick.
TEST(CheckBoxInput, APressTogglesAtOnceAndOnClickFollowsOnReleaseInside) {
    Box box(13, 13);
    ClickLog log;
    log.Attach(*box.control);
    Press(*box.control, 5, 5);
    EXPECT_TRUE(box.control->Checked()) << "turned over by the press";
    EXPECT_TRUE(box.control->Focused()) << "the press takes the focus, TabStop or not";
    Release(*box.control, 5, 5);
    EXPECT_EQ(log.events, (std::vector<std::string>{"down:off", "click:on", "up"}));

    log.events.clear();
    Press(*box.control, 5, 5);
    Release(*box.control, 40, 5); // outside
    EXPECT_FALSE(box.control->Checked());
    EXPECT_EQ(log.events, (std::vector<std::string>{"down:on", "up"})) << "no OnClick outside";
}

// The double-click message acts as a second press and toggles back. Each release inside fires
// OnClick, which makes two calls.
TEST(CheckBoxInput, ADoubleClickTogglesTwice) {
    Box box(13, 13);
    int clicks = 0;
    box.control->OnClick = [&](TComponent*) { ++clicks; };
    Press(*box.control, 5, 5);
    Release(*box.control, 5, 5);
    SendMouse(*box.control, WM_LBUTTONDBLCLK, 5, 5, MK_LBUTTON);
    EXPECT_FALSE(box.control->Checked()) << "the second press turned it back";
    Release(*box.control, 5, 5);
    EXPECT_FALSE(box.control->Checked());
    EXPECT_EQ(clicks, 2);
}

// Each space key-down toggles, auto-repeat included, and never fires OnClick; A and Return are
// ignored.
TEST(CheckBoxInput, SpaceTogglesWithoutOnClick) {
    Box box(13, 13);
    int clicks = 0;
    box.control->OnClick = [&](TComponent*) { ++clicks; };
    KeyDown(*box.control, VK_SPACE);
    EXPECT_TRUE(box.control->Checked());
    KeyDown(*box.control, VK_SPACE, true); // auto-repeat turns it over again
    EXPECT_FALSE(box.control->Checked());
    KeyDown(*box.control, 'A');
    KeyDown(*box.control, VK_RETURN);
    EXPECT_FALSE(box.control->Checked()) << "other keys change nothing";
    EXPECT_EQ(clicks, 0);
}

TEST(CheckBoxInput, DisabledPressChangesNothing) {
    Box box(13, 13);
    box.control->SetEnabled(false);
    Press(*box.control, 5, 5);
    Release(*box.control, 5, 5);
    EXPECT_FALSE(box.control->Checked());
}

// RepaintRequested reports and clears the flag, so the first call drops whatever construction
// asked for. Setters given their current value ask for no repaint, Caption never does, and the
// colour setters always do.
TEST(CheckBoxSetters, RepaintOnlyOnChangeExceptColours) {
    Box box(13, 13);
    TTarnNLCheckBox& c = *box.control;
    box.RepaintRequested();
    c.SetChecked(false);
    c.SetStyle(cbsWin2k);
    c.SetBoxType(tpX);
    c.SetTransparent(false);
    c.SetCaption("text"); // stored, shown at the next repaint only
    EXPECT_FALSE(box.RepaintRequested()) << "same values, and Caption";
    EXPECT_EQ(c.Caption(), "text");
    c.SetChecked(true);
    EXPECT_TRUE(box.RepaintRequested()) << "Checked changed";
    c.SetBackgroundColor(c.BackgroundColor());
    EXPECT_TRUE(box.RepaintRequested()) << "a colour, even unchanged";
    c.SetFocusedColor(c.FocusedColor());
    EXPECT_TRUE(box.RepaintRequested());
}

} // namespace
