// TTarnNLProgressBar: the installer's bar, every kind's clips and colours,
// the percentage in white and black halves, and the property rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_support.h"
#include "kit/TarnNLProgressBar.h"
#include "kit/nl_geometry.h"
#include "os/text.h"

using namespace forms;
using namespace kit;
using namespace testing_support;

namespace {

using Bar = Hosted<TTarnNLProgressBar>;

// Per-channel blend from a at t 0 to b at t 1, rounded half up: channels 4 and 124 at t 0.5 give
// 64.
COLORREF Mix(COLORREF a, COLORREF b, double t) {
    auto ch = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
}

// Where the percentage lands: measured in the bar's font the way the bar measures it.
RECT TextBox(TTarnNLProgressBar& bar, const std::string& text) {
    // The 1 x 1 surface only supplies a device context to measure on.
    PixelSurface scratch(1, 1);
    TCanvas canvas(scratch.dc());
    canvas.Font = bar.Font();
    const SIZE extent = canvas.TextExtent(text);
    // The bar's own geometry, given the same size and margin, places the text, so the box follows
    // the painted text without fixed positions.
    const ProgressGeometry g{bar.Width(), bar.Height(), bar.Margin()};
    const NlPoint at = g.TextOrigin(extent.cx, extent.cy);
    return RECT{at.X, at.Y, at.X + extent.cx, at.Y + extent.cy};
}

// Half-open test, matching the exclusive right and bottom of a RECT.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The installer's bar: 421 x 22, Margin 1, Color $40ECFF, double vertical
// gradient seen through cells, white background, percentage and outline.
struct InstallersBar : Bar {
    // Range 0 to 100, so Position reads as a percentage.
    InstallersBar() : Bar(421, 22) {
        TTarnNLProgressBar& b = *control;
        b.SetMin(0);
        b.SetMax(100);
        b.SetMargin(1);
        b.SetColor(0x40ECFF);
        b.SetProgressType(ptGradientVerticalDoubleDivided);
        b.SetBackGroundColor(clWhite);
        b.SetWriteText(true);
        b.SetOutline(true);
        TFont font = b.Font();
        font.Name = "MS Sans Serif";
        font.Height = 11;
        font.Color = clBlack;
        b.SetFont(font);
    }
};

TEST(ProgressBarPixels, TheInstallersBarAt0And50And100) {
    // The two ends of the gradient the test expects for Color 0x40ECFF.
    const COLORREF dark = 0x04B0C3, light = 0x7CFFFF;
    // The double gradient: light at row 1 to dark at row 11, dark to light at row 21.
    auto gradientAt = [&](int y) { return y < 11 ? Mix(light, dark, (y - 1) / 10.0) : Mix(dark, light, (y - 11) / 10.0); };
    // Each position gets its own bar, painted inside a 2-pixel border of marker colour.
    for (int position : {0, 50, 100}) {
        InstallersBar bar;
        bar.control->SetPosition(position);
        PixelSurface s(421 + 4, 22 + 4);
        bar.PaintInto(s, 2);
        auto at = [&](int x, int y) { return s.At(2 + x, 2 + y); };
        // The fill spans 421 - 2 = 419 inner columns: 0 gives 0, 100 gives 419, and 50 gives
        // 209.5, which integer division truncates to 209, so 1 is added to reach 210.
        const int fill = position * 419 / 100 + (position == 50 ? 1 : 0); // 209.5 rounds to 210
        const std::string text = std::to_string(position) + " %";
        const RECT textBox = TextBox(*bar.control, text);
        SCOPED_TRACE("position " + std::to_string(position));

        // The four border strips must still hold the marker: nothing is painted outside the
        // control.
        EXPECT_EQ(s.CountNot(RECT{0, 0, s.width(), 2}, kMarker) + s.CountNot(RECT{0, 24, s.width(), 26}, kMarker) +
                      s.CountNot(RECT{0, 0, 2, 26}, kMarker) + s.CountNot(RECT{423, 0, 425, 26}, kMarker),
                  0)
            << "nothing outside the control";
        for (int x = 0; x < 421; ++x) {
            ASSERT_EQ(at(x, 0), 0u) << "outline top " << x;
            ASSERT_EQ(at(x, 21), 0u) << "outline bottom " << x;
        }
        for (int y = 0; y < 22; ++y) {
            ASSERT_EQ(at(0, y), 0u) << "outline left " << y;
            ASSERT_EQ(at(420, y), 0u) << "outline right " << y;
        }
        // Counts the wrong pixels but reports only the first five, so one fault does not flood the
        // output.
        int wrong = 0;
        for (int y = 1; y <= 20; ++y) {
            for (int x = 1; x <= 419; ++x) {
                // Pixels under the text are checked separately below.
                if (Inside(textBox, x, y)) continue;
                // Cells repeat every 10 columns from column 1 and show their first 7; columns past
                // 417 belong to no cell. Column 8 gives (8 - 1) % 10 = 7, a gap; column 11 starts
                // the next cell.
                const bool inCell = (x - 1) % 10 < 7 && x <= 417;
                // The fill starts at column 2 and covers rows 2 to 19, one pixel inside the
                // outline and margin.
                const bool filled = inCell && x >= 2 && x <= fill && y >= 2 && y <= 19;
                const COLORREF got = at(x, y);
                // Tolerance 2 because the gradient's values may round either way.
                const bool ok = filled ? Near(got, gradientAt(y), 2) : got == 0xFFFFFF;
                if (!ok && ++wrong <= 5)
                    ADD_FAILURE() << x << "," << y << (filled ? " fill " : " background ") << Hex(got);
            }
        }
        EXPECT_EQ(wrong, 0);
        if (position == 50) {
            // Row 11 is the dark middle; row 10 is 9/10 and row 2 1/10 of the way from light to
            // dark, and row 19 8/10 from dark back to light.
            EXPECT_TRUE(Near(at(5, 11), dark, 1)) << "the middle row is dark: " << Hex(at(5, 11));
            EXPECT_TRUE(Near(at(5, 10), Mix(light, dark, 0.9), 2)) << Hex(at(5, 10));
            EXPECT_TRUE(Near(at(5, 2), Mix(light, dark, 0.1), 2)) << "next to the light row 1: " << Hex(at(5, 2));
            EXPECT_TRUE(Near(at(5, 19), Mix(dark, light, 0.8), 2)) << Hex(at(5, 19));
        }
        // The text: white left of column Margin + fill - 1, black from it on.
        int white = 0, black = 0;
        // Column 1 + fill - 1, Margin 1 included, is column fill: black text must lie at or right
        // of it, white text over the fill left of it.
        for (int y = textBox.top; y < textBox.bottom; ++y) {
            for (int x = textBox.left; x < textBox.right; ++x) {
                const bool inFill = (x - 1) % 10 < 7 && x >= 2 && x <= fill && y >= 2 && y <= 19;
                const COLORREF got = at(x, y);
                if (got == 0) {
                    ++black;
                    EXPECT_GE(x, 1 + fill - 1) << "black text left of the fill's end at " << x << "," << y;
                } else if (got == 0xFFFFFF && inFill) {
                    ++white;
                    EXPECT_LT(x, 1 + fill - 1) << "white text at " << x << "," << y;
                }
            }
        }
        // At 0 there is no fill, so all text is black; at 100 the fill reaches column 419 and lies
        // under all of it.
        if (position == 0) {
            EXPECT_GT(black, 0);
            EXPECT_EQ(white, 0) << "0 % is all black";
        } else if (position == 50) {
            EXPECT_GT(black, 0) << "the right part of 50 % is black";
            EXPECT_GT(white, 0) << "the left part of 50 % is white";
        } else {
            EXPECT_EQ(black, 0) << "100 % lies over the fill";
            EXPECT_GT(white, 0);
        }
    }
}

// Every kind at a few positions on a 100 x 20 bar, Margin 2, without text:
// the columns of the middle row (y 10) that show the bar, and colours.
struct KindCase {
    TProgressType kind;
    int position; // of 0..10
    std::vector<std::pair<int, int>> columns; // inclusive ranges of non-background columns
};

// Intersects the range from..to with each cell; cells start at 2, 12, up to 92 and show 7 columns.
// Cells(3, 49) gives {3, 8}, {12, 18}, {22, 28}, {32, 38}, {42, 48}; the cell at 52 starts past 49
// and is dropped.
std::vector<std::pair<int, int>> Cells(int from, int to) {
    std::vector<std::pair<int, int>> ranges; // cells start at 2 + 10 k and show 7 columns
    for (int start = 2; start <= 98; start += 10) {
        const int a = std::max(start, from), b = std::min(start + 6, to);
        if (a <= b) ranges.push_back({a, b});
    }
    return ranges;
}

TEST(ProgressBarPixels, EveryKindClipsItsFill) {
    // F = position / 10 of 96 rounded: 5 -> 48 (columns 3..49), 10 -> 96 (3..97), 3 -> 28.8 -> 29 (3..30).
    const KindCase cases[] = {
        {ptNormal, 5, {{3, 49}}},
        {ptNormal, 10, {{3, 97}}},
        {ptNormal, 0, {}},
        {ptNormalDivided, 5, Cells(3, 49)},
        {ptNormalDivided, 10, Cells(3, 98)}, // clipped by the cells only: the fill's outline column shows
        {ptGradientVertical, 3, {{3, 30}}},
        {ptGradientHorizontal, 5, {{3, 49}}},
        {ptGradientVerticalDivided, 5, Cells(3, 49)},
        {ptGradientHorizontalDivided, 10, Cells(3, 97)},
        {ptGradientVerticalDouble, 5, {{3, 49}}},
        {ptGradientHorizontalDouble, 10, {{3, 97}}},
        {ptGradientVerticalDoubleDivided, 3, Cells(3, 30)},
        {ptGradientHorizontalDoubleDivided, 5, Cells(3, 49)},
        {ptGradientVertical, 0, {}},
    };
    // A fresh 100 x 20 bar per case, painted inside a 2-pixel marker border.
    for (const KindCase& c : cases) {
        Bar bar(100, 20);
        bar.control->SetColor(0x0000C0); // never white in any of its gradients
        bar.control->SetBackGroundColor(clWhite);
        bar.control->SetPosition(c.position);
        bar.control->SetProgressType(c.kind);
        PixelSurface s(104, 24);
        bar.PaintInto(s, 2);
        std::vector<std::pair<int, int>> got;
        // Scans the middle row (y 10, shifted by the border) and merges adjacent non-white columns
        // into inclusive ranges to compare with the table.
        for (int x = 0; x < 100; ++x) {
            if (s.At(2 + x, 2 + 10) == 0xFFFFFF) continue;
            if (!got.empty() && got.back().second == x - 1) got.back().second = x;
            else got.push_back({x, x});
        }
        EXPECT_EQ(got, c.columns) << "kind " << c.kind << " position " << c.position;
        // Rows: the fill covers rows Margin + 1 .. Height - Margin - 2.
        if (!c.columns.empty()) {
            // At the first filled column, rows 3 and 16 are filled and rows 2 and 17 are not:
            // Margin 2 + 1 = 3 and Height 20 - 2 - 2 = 16.
            const int x = 2 + c.columns.front().first;
            EXPECT_EQ(s.At(x, 2 + 2), 0xFFFFFFu) << "row 2 stays background, kind " << c.kind;
            EXPECT_NE(s.At(x, 2 + 3), 0xFFFFFFu) << "row 3 filled, kind " << c.kind;
            EXPECT_NE(s.At(x, 2 + 16), 0xFFFFFFu) << "row 16 filled, kind " << c.kind;
            EXPECT_EQ(s.At(x, 2 + 17), 0xFFFFFFu) << "row 17 stays background, kind " << c.kind;
        }
        // The top and bottom border strips must still hold the marker.
        EXPECT_EQ(s.CountNot(RECT{0, 0, 104, 2}, kMarker) + s.CountNot(RECT{0, 22, 104, 24}, kMarker), 0);
    }
}

TEST(ProgressBarPixels, GradientColours) {
    const COLORREF colour = 0x0000C0; // R 192
    // For red 192, dark is 60 lower in red and light is 60 higher in every channel: 252, 60, 60.
    const COLORREF dark = RGB(132, 0, 0), light = RGB(252, 60, 60);
    // A new bar per call, painted with no border, so surface and control coordinates agree.
    auto paint = [&](TProgressType kind, int position, PixelSurface& s) {
        Bar bar(100, 20);
        bar.control->SetColor(colour);
        bar.control->SetPosition(position);
        bar.control->SetProgressType(kind);
        bar.PaintInto(s);
    };
    {
        // Horizontal at half way: the fill ends (column 49) in the colour of that column of the whole run.
        PixelSurface s(100, 20);
        paint(ptGradientHorizontal, 5, s);
        // The horizontal gradient spans the whole 96-column run from column 2 whatever the fill,
        // so column 49 is at (49 - 2) / 96 and column 3 at 1/96.
        EXPECT_TRUE(Near(s.At(49, 10), Mix(dark, light, (49 - 2) / 96.0), 2)) << Hex(s.At(49, 10));
        EXPECT_TRUE(Near(s.At(3, 10), Mix(dark, light, 1 / 96.0), 2)) << Hex(s.At(3, 10));
    }
    for (TProgressType kind : {ptGradientVertical, ptGradientVerticalDivided}) {
        // Vertical at any value: the full run across the height (rows 2..18 of the gradient).
        for (int position : {2, 9}) {
            PixelSurface s(100, 20);
            paint(kind, position, s);
            // The vertical gradient spans rows 2 to 18 whatever the position, so row y is at (y -
            // 2) / 16 for both values.
            for (int y = 3; y <= 16; ++y)
                EXPECT_TRUE(Near(s.At(4, y), Mix(dark, light, (y - 2) / 16.0), 2))
                    << "kind " << kind << " row " << y << " " << Hex(s.At(4, y));
        }
    }
    {
        // Vertical double: middle row 2 + 8 = 10 dark, light towards both ends.
        PixelSurface s(100, 20);
        paint(ptGradientVerticalDouble, 10, s);
        // Rows 3 and 16 lie 7 and 6 eighths from the dark middle, on the light and dark sides.
        EXPECT_TRUE(Near(s.At(50, 10), dark, 1)) << Hex(s.At(50, 10));
        EXPECT_TRUE(Near(s.At(50, 3), Mix(light, dark, 1 / 8.0), 2)) << Hex(s.At(50, 3));
        EXPECT_TRUE(Near(s.At(50, 16), Mix(dark, light, 6 / 8.0), 2)) << Hex(s.At(50, 16));
    }
    {
        // Horizontal double: middle column 2 + 48 = 50 dark, both halves the full height.
        PixelSurface s(100, 20);
        paint(ptGradientHorizontalDouble, 10, s);
        // Each half runs over 48 columns: column 3 is 1/48 from light, column 97 47/48 towards
        // light, at every row.
        for (int y : {3, 10, 16}) {
            EXPECT_TRUE(Near(s.At(50, y), dark, 1)) << y << " " << Hex(s.At(50, y));
            EXPECT_TRUE(Near(s.At(3, y), Mix(light, dark, 1 / 48.0), 2)) << y << " " << Hex(s.At(3, y));
            EXPECT_TRUE(Near(s.At(97, y), Mix(dark, light, 47 / 48.0), 2)) << y << " " << Hex(s.At(97, y));
        }
    }
}

TEST(ProgressBarPixels, StripesReachTheLastColumnOfTheNormalFill) {
    RECT bounds[2];
    int i = 0;
    // The same full position painted as plain fill and as stripes; the right edges of their
    // non-white pixels are compared.
    for (TProgressType kind : {ptNormal, ptStripes}) {
        Bar bar(100, 20);
        bar.control->SetColor(0x0000C0);
        bar.control->SetBackGroundColor(clWhite);
        bar.control->SetPosition(10);
        bar.control->SetProgressType(kind);
        PixelSurface s(100, 20);
        bar.PaintInto(s);
        bounds[i++] = s.BoundsOfNot(RECT{0, 0, 100, 20}, 0xFFFFFF);
        if (kind == ptStripes) {
            EXPECT_EQ(s.At(16, 3), 0xFFFFFFu) << "background between the triangle and the first band";
            EXPECT_EQ(s.At(28, 3), 0x0000C0u) << "the first band";
            EXPECT_EQ(s.At(3, 3), 0x0000C0u) << "the triangle";
        }
    }
    EXPECT_EQ(bounds[1].right, bounds[0].right) << "last column " << bounds[0].right - 1;
    // For the 100-pixel bar, 97 is W - M - 1 with a margin of 2.
    EXPECT_EQ(bounds[0].right - 1, 97) << "W - M - 1";
}

TEST(ProgressBarPixels, TextIsCentredOnTheBarForEveryKind) {
    // Walks the kinds as integers from ptNormal to ptGradientHorizontalDoubleDivided, casting each
    // back.
    for (int kind = ptNormal; kind <= ptGradientHorizontalDoubleDivided; ++kind) {
        Bar bar(200, 30);
        bar.control->SetColor(0x0000C0);
        // Dark red and green are neither pure black nor pure white, so such pixels here belong to
        // the text.
        bar.control->SetBackGroundColor(0x00FF00);
        bar.control->SetProgressType(static_cast<TProgressType>(kind));
        bar.control->SetPosition(4);
        bar.control->SetWriteText(true);
        PixelSurface s(200, 30);
        bar.PaintInto(s);
        const RECT box = TextBox(*bar.control, "40 %");
        // Text pixels are pure black or pure white; neither bar nor background is.
        RECT text{200, 30, 0, 0};
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x)
                if (s.At(x, y) == 0 || s.At(x, y) == 0xFFFFFF) {
                    text.left = std::min<LONG>(text.left, x);
                    text.right = std::max<LONG>(text.right, x + 1);
                    text.top = std::min<LONG>(text.top, y);
                    text.bottom = std::max<LONG>(text.bottom, y + 1);
                }
        ASSERT_LT(text.left, text.right) << "kind " << kind;
        EXPECT_GE(text.left, box.left) << "kind " << kind;
        EXPECT_LE(text.right, box.right) << "kind " << kind;
        // The text may start up to 3 pixels right of the measured box, room for the glyphs' side
        // bearing.
        EXPECT_LE(text.left - box.left, 3) << "kind " << kind;
        EXPECT_GE(text.top, box.top) << "kind " << kind;
        EXPECT_LE(text.bottom, box.bottom) << "kind " << kind;
    }
}

TEST(ProgressBarPixels, EmptyRangeAndPositionOutsideIt) {
    {
        Bar bar(100, 20);
        bar.control->SetColor(0x0000C0);
        bar.control->SetBackGroundColor(clWhite);
        // With Max equal to Min nothing is filled and the text reads 0 %.
        bar.control->SetMax(0); // Max = Min
        bar.control->SetWriteText(true);
        PixelSurface s(100, 20);
        bar.PaintInto(s);
        EXPECT_EQ(s.Count(RECT{0, 0, 100, 20}, 0x0000C0), 0) << "no fill";
        const RECT box = TextBox(*bar.control, "0 %");
        EXPECT_GT(s.Count(box, 0), 0) << "0 % in black";
    }
    {
        // Max lowered below Position: the fill runs to the end, the text says more than 100 %.
        Bar bar(100, 20);
        bar.control->SetColor(0x0000C0);
        bar.control->SetBackGroundColor(clWhite);
        // Position is set before Max is lowered; lowering Max leaves Position at 10, twice the
        // range.
        bar.control->SetPosition(10);
        bar.control->SetMax(5);
        EXPECT_EQ(bar.control->Position(), 10);
        PixelSurface s(104, 24);
        bar.PaintInto(s, 2);
        // The fill passes the inner area's column 97 and reaches the bar's last column, 99, but
        // not the border beyond.
        EXPECT_EQ(s.At(2 + 97, 2 + 10), 0x0000C0u);
        EXPECT_EQ(s.At(2 + 99, 2 + 10), 0x0000C0u) << "the fill runs on past the inner area";
        EXPECT_EQ(s.CountNot(RECT{102, 0, 104, 24}, kMarker), 0) << "nothing right of the control";
        // 10 of a 0 to 5 range over 96 columns is expected to read 200 %.
        EXPECT_EQ(ProgressText(ProgressFillWidth(10, 0, 5, 96), 96), "200 %");
    }
}

TEST(ProgressBarPixels, TransparentShowsThePictureBehindTheBar) {
    SolidPicture picture(RGB(100, 150, 200));
    Bar bar(100, 20);
    bar.control->SetColor(0x0000C0);
    bar.control->SetTransparent(true);
    bar.control->SetImage(picture.image);
    bar.control->SetPosition(5);
    PixelSurface s(100, 20);
    bar.PaintInto(s);
    // The picture shows right of the fill and in the margin; the fill itself stays opaque.
    EXPECT_EQ(s.At(70, 10), RGB(100, 150, 200)) << "right of the fill";
    EXPECT_EQ(s.At(1, 1), RGB(100, 150, 200)) << "in the margin";
    EXPECT_EQ(s.At(20, 10), 0x0000C0u) << "the fill";
}

TEST(ProgressBarPixels, TheOutlineLiesOverAFillThatReachesTheEdge) {
    Bar bar(100, 20);
    bar.control->SetColor(0x0000C0);
    // With Margin 0 and a full position the fill reaches every edge; the outline must lie over its
    // last column and rows.
    bar.control->SetMargin(0);
    bar.control->SetPosition(10);
    bar.control->SetOutline(true);
    PixelSurface s(100, 20);
    bar.PaintInto(s);
    EXPECT_EQ(s.At(98, 10), 0x0000C0u);
    EXPECT_EQ(s.At(99, 10), 0u) << "the frame over the fill's last column";
    EXPECT_EQ(s.At(50, 18), 0x0000C0u);
    EXPECT_EQ(s.At(50, 19), 0u);
    EXPECT_EQ(s.At(50, 0), 0u);
}

TEST(ProgressBarProperties, PositionIsLimitedOnWriteOnly) {
    Bar bar(100, 20);
    TTarnNLProgressBar& b = *bar.control;
    b.SetMax(100);
    // Writes are clamped into Min to Max: 150 is stored as 100, -5 as 0, 42 unchanged.
    const std::pair<int, int> writes[] = {{150, 100}, {-5, 0}, {42, 42}};
    for (auto [written, stored] : writes) {
        b.SetPosition(written);
        EXPECT_EQ(b.Position(), stored) << written;
    }
    // Min 10 above Max 0: changing the bounds leaves 42, but every later write stores Min, 10.
    b.SetMin(10);
    b.SetMax(0);
    EXPECT_EQ(b.Position(), 42) << "Min and Max do not move it";
    for (int written : {5, 50, -3}) {
        b.SetPosition(written);
        EXPECT_EQ(b.Position(), 10) << "Min above Max: " << written;
    }
}

TEST(ProgressBarProperties, RepaintRules) {
    Bar bar(100, 20);
    TTarnNLProgressBar& b = *bar.control;
    b.SetPosition(5);
    // Clears any repaint pending from setup, so the checks below see only what their setters
    // request.
    bar.RepaintRequested();
    // Writing values already held, and BackGroundColor, requests no repaint; SetColor and
    // SetProgressType request one even with the same value.
    b.SetPosition(5);
    b.SetMin(0);
    b.SetMax(10);
    b.SetMargin(2);
    b.SetWriteText(false);
    b.SetOutline(false);
    b.SetBackGroundColor(clWhite);
    EXPECT_FALSE(bar.RepaintRequested()) << "same values, and BackGroundColor";
    b.SetColor(b.Color());
    EXPECT_TRUE(bar.RepaintRequested()) << "Color, even unchanged";
    b.SetProgressType(b.ProgressType());
    EXPECT_TRUE(bar.RepaintRequested()) << "ProgressType, even unchanged";
    b.SetPosition(6);
    EXPECT_TRUE(bar.RepaintRequested());
}

} // namespace
