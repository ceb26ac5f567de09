// TTarnNLButton painting: an 87 x 23 button in each look and state, glyphs,
// captions, painted into a memory DC and read back.
#include <gtest/gtest.h>

#include <memory>

#include "kit/TarnNLButton.h"
#include "kit_test_support.h"
#include "window_support.h"

using namespace forms;
using namespace kit;
using namespace testing_support;

namespace {

// The light and dark edge colours of the btXP look, as the case table uses them.
constexpr COLORREF kXPLight = RGB(255, 236, 64), kXPDark = RGB(239, 156, 0);
constexpr COLORREF kNewLight = RGB(153, 204, 255), kNewDark = RGB(104, 152, 244);
constexpr COLORREF kGray = RGB(128, 128, 128);
constexpr COLORREF kFace = RGB(212, 208, 200); // the button's colour in these tests

// The three states that Enter can put the button into.
enum State { Idle, Hot, Pressed };

// Tests that need a clean button delete it and create a new one, then call SetUp again. SetUp
// re-applies parent, bounds, face colour and black font, and calling it twice on the same button
// does no harm.
struct ButtonFixture : ::testing::Test {
    std::unique_ptr<TForm> form{MakeHostForm()};
    TTarnNLButton* button = new TTarnNLButton(form.get());
    void SetUp() override {
        button->SetParent(form.get());
        button->SetBounds(0, 0, 87, 23);
        button->SetColor(kFace);
        TFont font;
        font.Color = clBlack;
        button->SetFont(font);
    }
    // Pressed comes from Space (no focus, no hover); hot from the mouse entering.
    void Enter(State state) {
        if (state == Hot) button->Perform(CM_MOUSEENTER);
        if (state == Pressed) ::SendMessageW(button->Handle(), WM_KEYDOWN, VK_SPACE, 1);
        // Pins the exact flags: pressing by Space sets only bfPressed, and entering sets only
        // bfHover. On failure the ASSERT returns from Enter only.
        ASSERT_EQ(button->Flags(), state == Idle ? 0u : state == Hot ? unsigned(bfHover) : unsigned(bfPressed));
    }
    // Pixels the button does not paint keep the surface's prefill; the transparency and focus
    // tests check for it as kMarker.
    std::unique_ptr<PixelSurface> Paint() {
        auto s = std::make_unique<PixelSurface>(button->Width(), button->Height());
        button->PaintTo(s->dc());
        return s;
    }
};

struct Px {
    int x, y;
    COLORREF c;
};

// Colours are compared as hex text so a failure prints a readable value.
void ExpectPixels(const PixelSurface& s, std::initializer_list<Px> pixels, const char* what) {
    for (const Px& p : pixels)
        EXPECT_EQ(Hex(s.At(p.x, p.y)), Hex(p.c)) << what << " at " << p.x << "," << p.y;
}

// The gradient from (2, 2) to (84, 20): rows 3 to 19 show it between the edge lines.
void ExpectGradient(const PixelSurface& s, COLORREF top, COLORREF bottom, const char* what) {
    for (int y = 3; y <= 19; ++y) {
        const double t = (y - 2) / 18.0;
        const COLORREF c = s.At(40, y);
        EXPECT_NEAR(GetRValue(c), GetRValue(top) + (GetRValue(bottom) - GetRValue(top)) * t, 3.0) << what << y;
        EXPECT_NEAR(GetGValue(c), GetGValue(top) + (GetGValue(bottom) - GetGValue(top)) * t, 3.0) << what << y;
        EXPECT_NEAR(GetBValue(c), GetBValue(top) + (GetBValue(bottom) - GetBValue(top)) * t, 3.0) << what << y;
        // Columns 3 and 83 must equal column 40, so the colour depends on the row only.
        EXPECT_EQ(s.At(3, y), c) << what << y;
        EXPECT_EQ(s.At(83, y), c) << what << y;
    }
}

} // namespace

// The eight edge lines, their overlaps, and the grey outline, for both
// rounded looks in the three states.
TEST_F(ButtonFixture, RoundedLooksGradientEdgeLinesAndOutline) {
    struct Case {
        TButtonType type;
        State state;
        COLORREF top, bottom, upper_left, lower_right;
    } cases[] = {
        {btXP, Idle, RGB(255, 255, 255), RGB(192, 192, 192), kXPLight, kXPDark},
        {btXP, Hot, RGB(255, 255, 255), kXPLight, kXPLight, kXPDark},
        {btXP, Pressed, kXPLight, RGB(255, 255, 255), kXPDark, kXPLight},
        {btNewStyle, Idle, RGB(255, 255, 255), RGB(192, 192, 192), kNewLight, kNewDark},
        {btNewStyle, Hot, RGB(255, 255, 255), kNewLight, kNewLight, kNewDark},
        {btNewStyle, Pressed, kNewLight, RGB(255, 255, 255), kNewDark, kNewLight},
    };
    for (const Case& c : cases) {
        // Applies the fixture settings to the button created at the end of the previous pass.
        SetUp(); // a fresh button each time
        button->SetButtonType(c.type);
        Enter(c.state);
        auto s = Paint();
        const COLORREF ul = c.upper_left, lr = c.lower_right;
        const std::string what = std::to_string(c.type) + "/" + std::to_string(c.state) + " ";
        ExpectGradient(*s, c.top, c.bottom, what.c_str());
        ExpectPixels(*s,
                     {
                         {3, 1, ul}, {83, 1, ul}, {40, 1, ul},      // (2,1)-(85,1), end at 84 taken by the right line
                         {40, 2, ul}, {3, 2, ul}, {83, 2, ul},      // (1,2)-(86,2)
                         {1, 2, ul}, {1, 10, ul}, {1, 20, ul},      // (1,2)-(1,21)
                         {2, 1, ul}, {2, 10, ul}, {2, 20, ul},      // (2,1)-(2,22), (2,21) taken below
                         {3, 20, lr}, {40, 20, lr}, {83, 20, lr},   // (3,20)-(84,20)
                         {2, 21, lr}, {40, 21, lr}, {84, 21, lr},   // (2,21)-(85,21)
                         {84, 1, lr}, {84, 10, lr}, {84, 21, lr},   // (84,1)-(84,22)
                         {85, 2, lr}, {85, 10, lr}, {85, 20, lr},   // (85,2)-(85,21)
                         {0, 11, kGray}, {43, 0, kGray}, {86, 11, kGray}, {43, 22, kGray}, // outline
                     },
                     what.c_str());
        EXPECT_EQ(s->At(0, 0), kFace) << what; // outside the outline: only the background step
        // A new button for each case, so hover or pressed flags do not carry over.
        delete button;
        button = new TTarnNLButton(form.get());
    }
}

TEST_F(ButtonFixture, RegionCutsTheCornersOfTheRoundedLooksOnly) {
    // The region is read fresh on each call, so it reflects the latest type or size change.
    auto inside = [&](int x, int y) {
        UniqueRegion r(::CreateRectRgn(0, 0, 0, 0));
        EXPECT_NE(::GetWindowRgn(button->Handle(), r.get()), ERROR);
        return ::PtInRegion(r.get(), x, y) != FALSE;
    };
    // The corners are cut only in the rounded looks. The last two points lie one pixel past the 87
    // x 23 size and are outside in both looks.
    struct Case { int x, y; bool rounded, plain; } points[] = {
        {0, 0, false, true}, {86, 0, false, true}, {0, 22, false, true}, {86, 22, false, true},
        {2, 2, true, true}, {43, 0, true, true}, {0, 11, true, true}, {86, 11, true, true}, {43, 22, true, true},
        {87, 11, false, false}, {43, 23, false, false},
    };
    // Before any type is set, the button must behave as btWin2k.
    for (const Case& p : points) EXPECT_EQ(inside(p.x, p.y), p.plain) << "btWin2k " << p.x << "," << p.y;
    button->SetButtonType(btXP);
    for (const Case& p : points) EXPECT_EQ(inside(p.x, p.y), p.rounded) << "btXP " << p.x << "," << p.y;
    // Switching back must restore the full rectangle, not keep the cut corners.
    button->SetButtonType(btWin2k);
    for (const Case& p : points) EXPECT_EQ(inside(p.x, p.y), p.plain) << "back " << p.x << "," << p.y;
    button->SetButtonType(btNewStyle);
    button->SetBounds(0, 0, 120, 30); // every resize reshapes the window
    // At the new size, the middle of the right edge is inside and the top-right corner is cut.
    EXPECT_TRUE(inside(119, 15));
    EXPECT_FALSE(inside(119, 0));
}

TEST_F(ButtonFixture, OfficeXPFaceFrameAndPressedLines) {
    constexpr COLORREF frame = RGB(10, 36, 106), hot = RGB(136, 147, 177), face = RGB(183, 191, 212);
    // Only the pressed state draws the second, inner frame line; hot changes the face colour
    // alone.
    struct Case { State state; COLORREF inside; bool doubled; } cases[] = {
        {Idle, face, false}, {Hot, hot, false}, {Pressed, face, true},
    };
    for (const Case& c : cases) {
        SetUp();
        button->SetButtonType(btOfficeXP);
        Enter(c.state);
        auto s = Paint();
        ExpectPixels(*s, {{0, 0, frame}, {86, 0, frame}, {0, 22, frame}, {86, 22, frame}, {43, 22, frame},
                          {3, 3, c.inside}, {83, 19, c.inside}, {85, 21, c.inside},
                          {40, 1, c.doubled ? frame : c.inside}, {1, 10, c.doubled ? frame : c.inside},
                          {85, 1, c.doubled ? frame : c.inside}, {1, 21, c.doubled ? frame : c.inside},
                          {2, 2, c.inside}},
                     "officexp");
        delete button;
        button = new TTarnNLButton(form.get());
    }
}

TEST_F(ButtonFixture, RaisedShadowFaceAndShadowSwapWhenPressed) {
    // When pressed, the face moves two pixels down and right, from (1, 1) to (3, 3). The grey
    // shadow then lies above and left of it instead of below and right.
    for (State state : {Idle, Pressed}) {
        SetUp();
        button->SetButtonType(btRaisedShadow);
        Enter(state);
        auto s = Paint();
        if (state == Idle)
            ExpectPixels(*s, {{0, 0, kGray}, {84, 20, kGray}, {1, 1, kFace}, {83, 19, kFace}, {85, 21, kGray},
                              {86, 22, kGray}, {85, 3, kGray}, {3, 21, kGray}},
                         "raised idle");
        else
            ExpectPixels(*s, {{0, 0, kGray}, {1, 1, kGray}, {2, 2, kGray}, {3, 3, kFace}, {85, 21, kFace},
                              {86, 22, kGray}, {83, 2, kGray}, {1, 19, kGray}},
                         "raised pressed");
        // The 2 x 2 corners keep the background step.
        ExpectPixels(*s, {{85, 0, kFace}, {86, 1, kFace}, {0, 21, kFace}, {1, 22, kFace}}, "corners");
        delete button;
        button = new TTarnNLButton(form.get());
    }
}

TEST_F(ButtonFixture, Win2kRaisedAndSunkenEdges) {
    // The system colours are read at run time, so the test follows whatever scheme is active.
    const COLORREF light = ::GetSysColor(COLOR_3DLIGHT), hilight = ::GetSysColor(COLOR_3DHILIGHT),
                   shadow = ::GetSysColor(COLOR_3DSHADOW), dark = ::GetSysColor(COLOR_3DDKSHADOW);
    auto idle = Paint();
    ExpectPixels(*idle, {{40, 0, light}, {0, 10, light}, {40, 1, hilight}, {1, 10, hilight},
                         {40, 22, dark}, {86, 10, dark}, {40, 21, shadow}, {85, 10, shadow}, {40, 10, kFace}},
                 "raised");
    Enter(Pressed);
    auto pressed = Paint();
    // Pressed swaps the pairs: shadow and dark on the top and left, highlight and light on the
    // bottom and right.
    ExpectPixels(*pressed, {{40, 0, shadow}, {0, 10, shadow}, {40, 1, dark}, {1, 10, dark},
                            {40, 22, hilight}, {86, 10, hilight}, {40, 21, light}, {85, 10, light}},
                 "sunken");
}

TEST_F(ButtonFixture, CaptionCentredAndMovedByOneWhenPressed) {
    const std::string caption = "Opakovat";
    button->SetCaption(caption);
    const SIZE size = TextSize(button->Font(), caption);
    const RECT ink = InkOffset(button->Font(), caption);
    // For every look and both states, all black pixels must lie inside the caption's ink box,
    // shifted one pixel right and down when pressed.
    for (TButtonType type : {btWin2k, btOfficeXP, btRaisedShadow, btXP, btNewStyle}) {
        for (State state : {Idle, Pressed}) {
            SetUp();
            button->SetCaption(caption);
            button->SetButtonType(type);
            button->SetColor(clWhite); // black ink stands out on every face
            Enter(state);
            auto s = Paint();
            const int p = state == Pressed ? 1 : 0;
            RECT expected = ink;
            ::OffsetRect(&expected, CenterOffset(87, size.cx) + p, CenterOffset(23, size.cy) + p);
            EXPECT_EQ(s->Count(RECT{expected.left, expected.top, expected.right, expected.bottom}, RGB(0, 0, 0)),
                      s->Count(RECT{0, 0, 87, 23}, RGB(0, 0, 0)))
                << "every black pixel lies in the caption's ink box, type " << type << " state " << state;
            // Touching the left and top edges of the box pins the position exactly, not just
            // containment.
            EXPECT_GT(s->Count(RECT{expected.left, expected.top, expected.left + 1, expected.bottom}, RGB(0, 0, 0)), 0)
                << "ink reaches the box's left edge, type " << type;
            EXPECT_GT(s->Count(RECT{expected.left, expected.top, expected.right, expected.top + 1}, RGB(0, 0, 0)), 0)
                << "ink reaches the box's top edge, type " << type;
            delete button;
            button = new TTarnNLButton(form.get());
        }
    }
}

// A font and text that measure 60 x 13, so the placement reads as in the
// layout: (14, 5) idle and (15, 6) pressed on an 87 x 23 button.
TEST_F(ButtonFixture, A60By13CaptionSitsAt14And5IdleAnd15And6Pressed) {
    TFont font;
    font.Color = clBlack;
    std::string text;
    // Letters of different widths give the search enough combinations to reach exactly 60 pixels.
    const char units[] = "iltnWeoK";
    // DejaVu Sans (fontconfig's own default font) gives a 13-pixel cell; Liberation does not.
    for (const char* name : {"MS Sans Serif", "DejaVu Sans", "Liberation Sans"}) {
        for (int height : {11, -13}) {
            // Stops trying heights as soon as a text has been found.
            if (!text.empty()) break;
            font.Name = name;
            font.Height = height;
            // The cell must be 13 pixels high before widths are searched.
            if (TextSize(font, "Wg").cy != 13) continue;
            // a copies of one letter and b of another, to make exactly 60 pixels
            for (const char* a = units; *a && text.empty(); ++a)
                for (const char* b = units; *b && text.empty(); ++b)
                    for (int na = 1; na <= 20 && text.empty(); ++na)
                        for (int nb = 0; nb <= 20; ++nb) {
                            const std::string t = std::string(na, *a) + std::string(nb, *b);
                            const SIZE size = TextSize(font, t);
                            // Adding more of the second letter only widens the text, so the search
                            // moves on to the next count of the first letter.
                            if (size.cx > 60) break;
                            if (size.cx == 60 && size.cy == 13) {
                                text = t;
                                break;
                            }
                        }
        }
        if (!text.empty()) break;
    }
    ASSERT_FALSE(text.empty()) << "no installed font gives a 60 x 13 text";
    const RECT ink = InkOffset(font, text);
    for (State state : {Idle, Pressed}) {
        SetUp();
        button->SetFont(font);
        button->SetColor(clWhite);
        button->SetButtonType(btXP);
        button->SetCaption(text);
        Enter(state);
        auto s = Paint();
        // The pressed offset adds one pixel in each direction.
        const int origin = state == Pressed ? 15 : 14, top = state == Pressed ? 6 : 5;
        int black_left = 87, black_top = 23;
        // Rows 3 to 19 and columns 3 to 83 skip the edge lines. The leftmost and topmost black
        // pixels are tracked separately.
        for (int y = 3; y < 20; ++y)
            for (int x = 3; x < 84; ++x)
                if (s->At(x, y) == RGB(0, 0, 0)) {
                    black_left = std::min(black_left, x);
                    black_top = std::min(black_top, y);
                }
        EXPECT_EQ(black_left, origin + ink.left) << state;
        EXPECT_EQ(black_top, top + ink.top) << state;
        delete button;
        button = new TTarnNLButton(form.get());
    }
}

TEST_F(ButtonFixture, DisabledCaptionEngravedOnWin2kAndFlatGreyElsewhere) {
    for (TButtonType type : {btWin2k, btXP, btOfficeXP}) {
        SetUp();
        button->SetButtonType(type);
        button->SetCaption("Storno");
        button->SetEnabled(false);
        auto s = Paint();
        const SIZE size = TextSize(button->Font(), "Storno");
        // The box is one pixel wider and taller than the text, to take in the offset copy that the
        // Win2k look adds.
        RECT box{CenterOffset(87, size.cx), CenterOffset(23, size.cy), 0, 0};
        box.right = box.left + size.cx + 1;
        box.bottom = box.top + size.cy + 1;
        int greys = s->Count(box, kGray), whites = s->Count(box, RGB(255, 255, 255)),
            blacks = s->Count(box, RGB(0, 0, 0));
        EXPECT_GT(greys, 10) << type;
        EXPECT_EQ(blacks, 0) << type;
        if (type == btWin2k) {
            EXPECT_GT(whites, 10);
            // Every white pixel is the shadow of a grey one one pixel up and left, or hidden under grey.
            for (int y = box.top; y < box.bottom; ++y)
                for (int x = box.left; x < box.right; ++x)
                    if (s->At(x, y) == RGB(255, 255, 255)) {
                        EXPECT_EQ(s->At(x - 1, y - 1), kGray) << x << "," << y;
                    }
        } else {
            // The other looks draw the text once, in grey only.
            EXPECT_EQ(whites, 0) << type;
        }
        delete button;
        button = new TTarnNLButton(form.get());
    }
}

TEST_F(ButtonFixture, FocusRectangleOfRaisedShadowHugsTheCaptionWhileHot) {
    button->SetButtonType(btRaisedShadow);
    button->SetCaption("Ano");
    auto idle = Paint();
    button->Perform(CM_MOUSEENTER);
    auto hot = Paint();
    const SIZE size = TextSize(button->Font(), "Ano");
    const RECT r{CenterOffset(87, size.cx), CenterOffset(23, size.cy), 0, 0};
    // The frame has exactly the text's size at its centred place.
    const RECT frame{r.left, r.top, r.left + size.cx, r.top + size.cy};
    int changed = 0, changed_off_frame = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 87; ++x) {
            if (idle->At(x, y) == hot->At(x, y)) continue;
            ++changed;
            // A changed pixel counts as on the frame only if it lies on the rectangle's border.
            const bool on_frame = (x == frame.left || x == frame.right - 1 || y == frame.top || y == frame.bottom - 1) &&
                                  x >= frame.left && x < frame.right && y >= frame.top && y < frame.bottom;
            changed_off_frame += !on_frame;
        }
    EXPECT_GT(changed, size.cx); // a dotted ring round the caption
    EXPECT_EQ(changed_off_frame, 0);
    button->Perform(CM_MOUSELEAVE);
    auto after = Paint();
    // Every pixel is painted after the mouse leaves, so no kMarker remains.
    EXPECT_EQ(after->CountNot(RECT{0, 0, 87, 23}, kMarker), 87 * 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 87; ++x) ASSERT_EQ(after->At(x, y), idle->At(x, y));
    button->SetFocus(); // the focus makes it hot too
    // The focus sets bfFocused alone, without the hover flag, yet paints like hot.
    ASSERT_EQ(button->Flags(), unsigned(bfFocused));
    auto focused = Paint();
    EXPECT_NE(focused->At(frame.left, frame.top), idle->At(frame.left, frame.top));
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 87; ++x) ASSERT_EQ(focused->At(x, y), hot->At(x, y));
}

namespace {

// A 16 x 16 glyph: background (10, 200, 30) taken from the bottom-left pixel,
// with a red, a black and a white square.
TBitmap MakeGlyph() {
    // Three 4 x 4 squares: red at 2 to 5, black at 7 to 10, white at 11 to 14. Pixel (0, 15) stays
    // background.
    TBitmap g;
    g.SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) g.SetPixel(x, y, RGB(10, 200, 30));
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) {
            g.SetPixel(x, y, RGB(255, 0, 0));
            g.SetPixel(x + 5, y + 5, RGB(0, 0, 0));
            g.SetPixel(x + 9, y + 9, RGB(255, 255, 255));
        }
    return g;
}

} // namespace

TEST_F(ButtonFixture, DisabledGlyphGreys) {
    button->SetGlyph(MakeGlyph());
    TBitmap grey;
    button->MakeDisabledGlyph(grey);
    ASSERT_EQ(grey.Width(), 16);
    // Each of the three colours and the background map to a fixed grey. The background is not
    // skipped in the grey copy: both corners become 136.
    struct Case { int x, y; int g; } cases[] = {
        {2, 2, 138}, {7, 7, 96}, {11, 11, 223}, {0, 15, 136}, {15, 0, 136},
    };
    for (const Case& c : cases) EXPECT_EQ(grey.Pixel(c.x, c.y), RGB(c.g, c.g, c.g)) << c.x << "," << c.y;
    EXPECT_EQ(button->Glyph().Pixel(2, 2), RGB(255, 0, 0)); // the glyph itself stays
}

TEST_F(ButtonFixture, GlyphPlacementForBothLayoutsEnabledAndDisabled) {
    // The glyph sits 6 pixels from the side it is placed on: 163 = 185 − 6 − 16. y = 12 is (41 −
    // 16) / 2 rounded down.
    button->SetBounds(0, 0, 185, 41);
    button->SetGlyph(MakeGlyph());
    button->SetColor(clWhite);
    button->SetButtonType(btOfficeXP);
    struct Case { TButtonLayout layout; bool pressed, enabled; int x, y; } cases[] = {
        {blGlyphleft, false, true, 6, 12},   {blGlyphRight, false, true, 163, 12},
        {blGlyphleft, true, true, 7, 13},    {blGlyphRight, true, true, 164, 13},
        {blGlyphleft, false, false, 6, 12},  {blGlyphRight, false, false, 163, 12},
    };
    for (const Case& c : cases) {
        button->SetButtonLayout(c.layout);
        button->SetEnabled(c.enabled);
        // Space is held only while painting, and released with bits 30 and 31 set, so the next
        // case starts unpressed.
        if (c.pressed) ::SendMessageW(button->Handle(), WM_KEYDOWN, VK_SPACE, 1);
        auto s = Paint();
        if (c.pressed) ::SendMessageW(button->Handle(), WM_KEYUP, VK_SPACE, 1 | (3u << 30));
        // The disabled colours are the greys checked in DisabledGlyphGreys.
        const COLORREF red = c.enabled ? RGB(255, 0, 0) : RGB(138, 138, 138);
        const COLORREF black = c.enabled ? RGB(0, 0, 0) : RGB(96, 96, 96);
        const COLORREF white = c.enabled ? RGB(255, 255, 255) : RGB(223, 223, 223);
        const RECT glyph{c.x, c.y, c.x + 16, c.y + 16};
        EXPECT_EQ(s->Count(glyph, red), 16) << c.layout << c.pressed << c.enabled;
        EXPECT_EQ(s->At(c.x + 2, c.y + 2), red);
        EXPECT_EQ(s->At(c.x + 7, c.y + 7), black);
        EXPECT_EQ(s->At(c.x + 11, c.y + 11), white);
        // The background colour of the glyph is transparent: the face shows.
        EXPECT_EQ(s->At(c.x, c.y + 15), s->At(c.x - 1, c.y + 15));
        // Exactly 16 red pixels on the whole button means the glyph is drawn once.
        EXPECT_EQ(s->Count(RECT{0, 0, 185, 41}, red), 16);
    }
}

TEST_F(ButtonFixture, CaptionBesideTheGlyph) {
    button->SetBounds(0, 0, 185, 41);
    button->SetGlyph(MakeGlyph());
    button->SetColor(clWhite);
    button->SetButtonType(btOfficeXP);
    // Clears any hover state, so the face is painted idle.
    button->Perform(CM_MOUSELEAVE);
    button->SetCaption("Dal\xB9\xED");
    const RECT ink = InkOffset(button->Font(), button->Caption());
    const SIZE size = TextSize(button->Font(), button->Caption());
    for (TButtonLayout layout : {blGlyphleft, blGlyphRight}) {
        button->SetButtonLayout(layout);
        auto s = Paint();
        // With the glyph on the left, the text starts at 28 = 6 + 16 + 6. With the glyph on the
        // right, the text takes the 6-pixel margin itself.
        const int x = layout == blGlyphleft ? 28 : 6;
        RECT expected = ink;
        ::OffsetRect(&expected, x, CenterOffset(41, size.cy));
        int left = 185, top = 41;
        const int glyph_left = layout == blGlyphleft ? 6 : 163;
        for (int y = 1; y < 40; ++y)
            for (int px = 1; px < 184; ++px)
                if (s->At(px, y) == RGB(0, 0, 0) && !(px >= glyph_left && px < glyph_left + 16 && y >= 12 && y < 28)) {
                    left = std::min(left, px);
                    top = std::min(top, y);
                }
        EXPECT_EQ(left, expected.left) << layout;
        EXPECT_EQ(top, expected.top) << layout;
    }
}

TEST_F(ButtonFixture, TransparentRunTimeButtonSkipsTheBackgroundStep) {
    button->SetButtonType(btXP);
    button->SetTransparent(true);
    auto s = Paint();
    // A transparent button does not paint outside its outline, yet the grey outline is still
    // drawn.
    EXPECT_EQ(s->At(0, 0), kMarker); // outside the outline nothing was painted
    EXPECT_EQ(s->At(43, 0), kGray);
    // btWin2k with an Image that holds no graphic still fills with its colour.
    TImage empty(form.get());
    button->SetButtonType(btWin2k);
    button->SetImage(&empty);
    auto w = Paint();
    EXPECT_EQ(w->At(40, 10), kFace);
    button->SetImage(nullptr);
}

TEST_F(ButtonFixture, TransparentWin2kShowsThePictureBehindIt) {
    auto* image = new TImage(form.get());
    image->SetParent(form.get());
    image->SetBounds(200, 200, 10, 10);
    TBitmap& b = image->Picture().Bitmap();
    b.SetSize(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) b.SetPixel(x, y, RGB(x, y, 77));
    button->SetBounds(30, 20, 87, 23);
    button->SetTransparent(true);
    button->SetImage(image);
    auto s = Paint();
    // The colour is the bitmap pixel at the button's position plus the offset: (30 + 40, 20 + 10)
    // = (70, 30), and (30 + 10, 20 + 5) = (40, 25). The image control's own place at (200, 200)
    // does not shift it.
    EXPECT_EQ(s->At(40, 10), RGB(70, 30, 77)); // inside the edge
    EXPECT_EQ(s->At(10, 5), RGB(40, 25, 77));
    button->SetImage(nullptr);
}
