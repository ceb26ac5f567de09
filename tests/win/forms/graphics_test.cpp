// The canvas, pens, brushes, fonts and bitmaps, painted into a memory DC.
#include <gtest/gtest.h>

#include "forms/graphics.h"
#include "pixel_surface.h"

using namespace forms;
using testing_support::kMarker;
using testing_support::PixelSurface;

// System colour constants have the high bit set with the GetSysColor index in the low byte
// (COLOR_BTNFACE is 15, hence 0x8000000F). ColorToRGB resolves them, and plain RGB values pass
// through unchanged.
TEST(Colors, SystemColoursResolveAndRgbStays) {
    EXPECT_EQ(ColorToRGB(clBtnFace), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorToRGB(clHighlight), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ColorToRGB(0x40ECFF), 0x40ECFFu);
    EXPECT_EQ(clBtnFace, 0x8000000Fu);
    EXPECT_EQ(clWindow, 0x80000005u);
    EXPECT_EQ(clHighlight, 0x8000000Du);
}

// Rectangle(2,3,10,8) covers x 2..9 and y 3..7, with right and bottom excluded. The pen draws the
// one-pixel red ring, and the blue brush fills the 6 by 3 = 18 pixels inside it.
TEST(Canvas, RectangleCoversX1ToX2MinusOneWithPenRingAndBrushInside) {
    PixelSurface s(20, 20);
    {
        TCanvas c(s.dc());
        c.Pen.Color = clRed;
        c.Brush.Color = clBlue;
        c.Rectangle(2, 3, 10, 8);
    }
    EXPECT_EQ(s.BoundsOfNot(RECT{0, 0, 20, 20}, kMarker).left, 2);
    const RECT b = s.BoundsOfNot(RECT{0, 0, 20, 20}, kMarker);
    EXPECT_EQ(b.top, 3);
    EXPECT_EQ(b.right, 10);
    EXPECT_EQ(b.bottom, 8);
    EXPECT_EQ(s.At(2, 3), RGB(255, 0, 0));
    EXPECT_EQ(s.At(9, 7), RGB(255, 0, 0));
    EXPECT_EQ(s.Count(RECT{3, 4, 9, 7}, RGB(0, 0, 255)), 6 * 3);
}

// With a clear brush, the 8 by 8 = 64 pixels inside the outline keep the marker. LineTo(18,2)
// draws x 12..17, six pixels, and leaves its end point (18,2) unpainted.
TEST(Canvas, ClearBrushLeavesTheInsideAndLineOmitsItsLastPoint) {
    PixelSurface s(20, 20);
    {
        TCanvas c(s.dc());
        c.Pen.Color = clBlack;
        c.Brush.Style = bsClear;
        c.Rectangle(0, 0, 10, 10);
        c.Pen.Color = clRed;
        c.MoveTo(12, 2);
        c.LineTo(18, 2);
    }
    EXPECT_EQ(s.Count(RECT{1, 1, 9, 9}, kMarker), 64);
    EXPECT_EQ(s.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(s.Count(RECT{12, 2, 18, 3}, RGB(255, 0, 0)), 6);
    EXPECT_EQ(s.At(18, 2), kMarker);
}

// Leaving the canvas scope restores the DC's original pen, brush, font, text colour, background
// mode and clipping, even after changes made straight through Handle(). A clip box reaching x = 10
// shows the 1 by 1 clip was undone.
TEST(Canvas, RestoresTheDcStateOnExit) {
    PixelSurface s(10, 10);
    const HGDIOBJ pen = ::GetCurrentObject(s.dc(), OBJ_PEN);
    const HGDIOBJ brush = ::GetCurrentObject(s.dc(), OBJ_BRUSH);
    const HGDIOBJ font = ::GetCurrentObject(s.dc(), OBJ_FONT);
    ::SetTextColor(s.dc(), RGB(1, 1, 1));
    {
        TCanvas c(s.dc());
        c.Pen.Color = clRed;
        c.Font.Color = clGreen;
        c.Rectangle(0, 0, 5, 5);
        c.TextOut(0, 0, "x");
        ::SetBkMode(c.Handle(), TRANSPARENT);
        ::IntersectClipRect(c.Handle(), 0, 0, 1, 1);
    }
    EXPECT_EQ(::GetCurrentObject(s.dc(), OBJ_PEN), pen);
    EXPECT_EQ(::GetCurrentObject(s.dc(), OBJ_BRUSH), brush);
    EXPECT_EQ(::GetCurrentObject(s.dc(), OBJ_FONT), font);
    EXPECT_EQ(::GetTextColor(s.dc()), RGB(1, 1, 1));
    EXPECT_EQ(::GetBkMode(s.dc()), OPAQUE);
    RECT clip;
    EXPECT_NE(::GetClipBox(s.dc(), &clip), ERROR);
    EXPECT_EQ(clip.right, 10);
}

// Doubling the font height widens and heightens the extent. The ink of the text drawn at (30,20)
// stays within that point plus the extent, with one extra column allowed on the right.
TEST(Canvas, TextExtentFollowsTheFontAndTextIsDrawnAtItsPoint) {
    PixelSurface s(200, 60, RGB(255, 255, 255));
    TCanvas c(s.dc());
    c.Font.Name = "Arial";
    c.Font.Height = 11;
    const SIZE small = c.TextExtent("Instalace");
    c.Font.Height = 22;
    const SIZE large = c.TextExtent("Instalace");
    EXPECT_GT(large.cx, small.cx);
    EXPECT_GT(large.cy, small.cy);
    c.Font.Color = clBlack;
    ::SetBkMode(c.Handle(), TRANSPARENT);
    c.TextOut(30, 20, "Instalace");
    const RECT ink = s.BoundsOfNot(RECT{0, 0, 200, 60}, RGB(255, 255, 255));
    EXPECT_GE(ink.left, 30);
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.right, 30 + large.cx + 1);
    EXPECT_LE(ink.bottom, 20 + large.cy);
}

// Rows are top-down and three bytes per pixel, so pixel 2 of row 1 starts at byte 6 and holds
// blue, green, red: 250, 100, 5.
TEST(Bitmap, ScanLinesHoldBgrRowsTopDownAndPixelsRoundTrip) {
    TBitmap b;
    b.SetSize(3, 2);
    b.SetPixel(2, 1, RGB(5, 100, 250));
    const BYTE* row = b.ScanLine(1);
    EXPECT_EQ(row[6], 250);
    EXPECT_EQ(row[7], 100);
    EXPECT_EQ(row[8], 5);
    EXPECT_EQ(b.Pixel(2, 1), RGB(5, 100, 250));
    EXPECT_EQ(b.PixelFormat(), pf24bit);
}

// Without a fixed value, the transparent colour is the bottom-left pixel, (0,3) on a 4 by 4
// bitmap. SetTransparentColor overrides it.
TEST(Bitmap, TransparentColourIsTheBottomLeftPixelUnlessFixed) {
    TBitmap b;
    b.SetSize(4, 4);
    b.SetPixel(0, 3, RGB(10, 20, 30));
    EXPECT_EQ(b.TransparentColor(), RGB(10, 20, 30));
    b.SetTransparentColor(RGB(1, 1, 1));
    EXPECT_EQ(b.TransparentColor(), RGB(1, 1, 1));
}

// Assign copies the pixels rather than sharing them, so drawing on a afterwards leaves b's pixel
// red.
TEST(Bitmap, AssignCopiesPixelsAndCanvasDrawsOnTheBitmap) {
    TBitmap a;
    a.SetSize(5, 5);
    a.Canvas().Pen.Color = clRed;
    a.Canvas().Brush.Color = clRed;
    a.Canvas().Rectangle(0, 0, 5, 5);
    TBitmap b;
    b.Assign(a);
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Pixel(4, 4), RGB(255, 0, 0));
    a.SetPixel(4, 4, clBlack);
    EXPECT_EQ(b.Pixel(4, 4), RGB(255, 0, 0));
}

// An all-green glyph, green being its bottom-left colour, has one red pixel at (1,1). Drawn at
// (3,2) that pixel lands at (4,3). When transparent, only that 1 pixel is drawn; otherwise all 16
// are.
TEST(Canvas, DrawSkipsTheTransparentColourOnlyWhenTransparent) {
    TBitmap glyph;
    glyph.SetSize(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) glyph.SetPixel(x, y, RGB(0, 255, 0)); // background, bottom-left
    glyph.SetPixel(1, 1, RGB(255, 0, 0));
    for (bool transparent : {true, false}) {
        PixelSurface s(10, 10);
        glyph.Transparent = transparent;
        {
            TCanvas c(s.dc());
            c.Draw(3, 2, glyph);
        }
        EXPECT_EQ(s.At(4, 3), RGB(255, 0, 0));
        EXPECT_EQ(s.At(3, 2), transparent ? kMarker : RGB(0, 255, 0)) << transparent;
        EXPECT_EQ(s.CountNot(RECT{0, 0, 10, 10}, kMarker), transparent ? 1 : 16);
    }
}
