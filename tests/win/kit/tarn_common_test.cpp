// The kit's shared services: colour arithmetic, the gradient, centring and
// the copy of the picture behind a control.
#include <gtest/gtest.h>

#include <memory>

#include "kit/TarnCommon.h"
#include "pixel_surface.h"
#include "window_support.h"

using namespace forms;
using namespace kit;
using namespace testing_support;

// Each case adds the amount to the three channels of the low three bytes and clamps each one to
// 0..255. For 0x40ECFF plus 60, FF stays FF, EC (236) reaches 296 and clamps to FF, and 40 (64)
// becomes 7C (124), which gives 0x7CFFFF. The last case shows that a set high byte is cleared
// rather than kept.
TEST(AdjustColor, AddsToEachChannelWithinLimitsAndDropsTheHighByte) {
    struct Case { TColor in; int amount; TColor out; } cases[] = {
        {0x40ECFF, 60, 0x7CFFFF},
        {0x40ECFF, -60, 0x04B0C3},
        {clBtnFace, 60, 0x3C3C4B},
        {0x000000, -10, 0x000000},
        {0xFFFFFF, 10, 0xFFFFFF},
        {0x123456, 0, 0x123456},
        {0x80123456, 0, 0x123456},
    };
    for (const Case& c : cases) {
        TColor color = c.in;
        // AdjustColor changes the colour in place through its reference, so the check reads the
        // local copy.
        AdjustColor(color, c.amount);
        EXPECT_EQ(color, c.out) << std::hex << c.in << " " << std::dec << c.amount;
    }
}

TEST(AdjustBitmap, ChangesEveryPixelOfEveryRow) {
    TBitmap b;
    b.SetSize(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) b.SetPixel(x, y, RGB(5, 100, 250));
    // Red 5 minus 10 clamps to 0 while green and blue each fall by 10, so all six pixels must read
    // (0, 90, 240).
    AdjustBitmap(b, -10);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(b.Pixel(x, y), RGB(0, 90, 240)) << x << "," << y;
    // Adding 10 back gives red 10, not the original 5, because the clamp lost what fell below
    // zero.
    AdjustBitmap(b, 10);
    EXPECT_EQ(b.Pixel(2, 1), RGB(10, 100, 250));
}

// The offset is half of outer minus inner, with exact halves rounded to the even neighbour. So 22
// and 13 give 4.5 and then 4, 24 and 13 give 5.5 and then 6, 10 and 13 give -1.5 and then -2, and
// 485 and 100 give 192.5 and then 192.
TEST(CenterOffset, RoundsHalvesToTheEvenNeighbour) {
    struct Case { int outer, inner, result; } cases[] = {
        {41, 13, 14}, {22, 13, 4}, {24, 13, 6}, {13, 13, 0}, {10, 13, -2},
        {12, 13, 0}, {87, 60, 14}, {23, 13, 5}, {484, 100, 192}, {485, 100, 192}, {97, 13, 42},
        {14, 13, 0}, {16, 13, 2}, {-3, 0, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(CenterOffset(c.outer, c.inner), c.result) << c.outer << "," << c.inner;
}

// The low byte of a colour is red, so 0x40ECFF gives red 255 x 255 = 65025, green 236 x 255 and
// blue 64 x 255. The high byte of 0x8000000F plays no part.
TEST(FillGradientRect, PassesEachChannelTimes255) {
    struct Case { TColor color; COLOR16 red, green, blue; } cases[] = {
        {0xFFFFFF, 65025, 65025, 65025},
        {0x888888, 34680, 34680, 34680},
        {0x40ECFF, 65025, 236 * 255, 64 * 255},
        {0x80000000 | 0x0F, 15 * 255, 0, 0},
        {0x000000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TRIVERTEX v[2];
        // The first point and colour fill the first vertex, and the second point and colour fill
        // the second, so 0x808080 gives 128 x 255.
        GradientVertices(POINT{1, 2}, POINT{30, 40}, c.color, 0x808080, v);
        EXPECT_EQ(v[0].Red, c.red);
        EXPECT_EQ(v[0].Green, c.green);
        EXPECT_EQ(v[0].Blue, c.blue);
        EXPECT_EQ(v[0].Alpha, 0);
        EXPECT_EQ(v[0].x, 1);
        EXPECT_EQ(v[1].y, 40);
        EXPECT_EQ(v[1].Red, 128 * 255);
    }
}

// The platform turns the 16-bit channels into 8 bits by their high byte, so
// 136 x 255 shows as 135; each column must stay within a step of the line
// between the two end colours.
TEST(FillGradientRect, CoversTheRectangleFromEdgeToEdgeInItsDirection) {
    for (bool vertical : {false, true}) {
        PixelSurface s(40, 30);
        FillGradientRect(s.dc(), POINT{5, 4}, POINT{35, 24}, 0x888888, 0xFFFFFF, vertical);
        // The bounding box of every pixel that no longer holds the marker colour must equal the
        // requested rectangle, which makes the right and bottom edges exclusive.
        const RECT b = s.BoundsOfNot(RECT{0, 0, 40, 30}, kMarker);
        EXPECT_EQ(b.left, 5);
        EXPECT_EQ(b.top, 4);
        EXPECT_EQ(b.right, 35);
        EXPECT_EQ(b.bottom, 24);
        const int steps = vertical ? 20 : 30;
        for (int i = 0; i < steps; ++i) {
            // The ideal red value at step i lies on the line from 136 to 255. At i = 15 of 30 it
            // is 136 + 119 x 0.5 = 195.5.
            const double expected = 136 + (255 - 136) * double(i) / steps;
            // Every seventh line across the gradient is sampled, so a fill in the wrong direction
            // fails at some sample.
            for (int across = 0; across < (vertical ? 30 : 20); across += 7) {
                const COLORREF c = vertical ? s.At(5 + across, 4 + i) : s.At(5 + i, 4 + across);
                EXPECT_NEAR(GetRValue(c), expected, 3.0) << vertical << " " << i;
                EXPECT_EQ(GetRValue(c), GetBValue(c));
            }
        }
    }
}

namespace {

// A host form with an image whose bitmap has distinct pixels, and a control on it.
struct BackgroundFixture : ::testing::Test {
    std::unique_ptr<TForm> form{MakeHostForm(200, 150)};
    TImage* image = new TImage(form.get());
    TCustomControl* control = new TCustomControl(form.get());
    void SetUp() override {
        image->SetParent(form.get());
        image->SetBounds(50, 50, 10, 10); // where it stands plays no part
        TBitmap& b = image->Picture().Bitmap();
        b.SetSize(120, 100);
        // Each pixel holds its own x as red and its own y as green, so a copied colour tells which
        // bitmap position it came from.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 120; ++x) b.SetPixel(x, y, RGB(x, y, 100));
        control->SetParent(form.get());
        control->SetBounds(30, 20, 16, 12);
    }
};

} // namespace

TEST_F(BackgroundFixture, CopiesTheBitmapPixelsAtTheControlsPlaceInTheOwner) {
    PixelSurface s(16, 12);
    {
        TCanvas c(s.dc());
        CopyImageBackground(*control, image, c);
    }
    struct Px { int x, y; } points[] = {{0, 0}, {15, 0}, {0, 11}, {15, 11}, {7, 5}};
    // Surface pixel (x, y) must come from bitmap pixel (30 + x, 20 + y). The bitmap is read at the
    // control's position in the form, not at a position relative to the image.
    for (const Px& p : points) EXPECT_EQ(s.At(p.x, p.y), RGB(30 + p.x, 20 + p.y, 100)) << p.x << "," << p.y;
}

TEST_F(BackgroundFixture, MapsThroughTheScreenWhenTheParentIsNotTheOwner) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    // The control at (5, 6) in a panel at (40, 30) stands at (45, 36) in the form, so the copy
    // starts at bitmap pixel (45, 36).
    panel->SetBounds(40, 30, 100, 80);
    control->SetParent(panel);
    control->SetBounds(5, 6, 16, 12);
    PixelSurface s(16, 12);
    {
        TCanvas c(s.dc());
        CopyImageBackground(*control, image, c);
    }
    EXPECT_EQ(s.At(0, 0), RGB(45, 36, 100));
    EXPECT_EQ(s.At(15, 11), RGB(60, 47, 100));
}

TEST_F(BackgroundFixture, DarkensThroughATemporaryCopy) {
    PixelSurface s(16, 12);
    {
        TCanvas c(s.dc());
        // The extra -10 darkens the copy, so blue 100 becomes 90 and bitmap pixel (30, 20) arrives
        // as (20, 10).
        CopyImageBackground(*control, image, c, -10);
    }
    EXPECT_EQ(s.At(0, 0), RGB(20, 10, 90));
    EXPECT_EQ(s.At(15, 11), RGB(35, 21, 90));
    EXPECT_EQ(image->Picture().Bitmap().Pixel(30, 20), RGB(30, 20, 100)); // the source is untouched
}

// Every case must leave all pixels at the marker colour. The cases are no image, an image with an
// empty picture, an image holding only an icon, and a control made with a null owner but parented
// to the form.
TEST_F(BackgroundFixture, DrawsNothingWithoutAPictureOrAWindowedOwner) {
    TImage empty(nullptr);
    TCustomControl unowned(nullptr);
    unowned.SetParent(form.get());
    unowned.SetBounds(30, 20, 16, 12);
    TImage icon_only(nullptr);
    icon_only.Picture().SetIcon(::LoadIconW(nullptr, IDI_HAND));
    struct Case { TControl* c; TImage* i; } cases[] = {
        {control, nullptr}, {control, &empty}, {control, &icon_only}, {&unowned, image},
    };
    for (const Case& k : cases) {
        PixelSurface s(16, 12);
        {
            TCanvas c(s.dc());
            CopyImageBackground(*k.c, k.i, c);
        }
        EXPECT_EQ(s.CountNot(RECT{0, 0, 16, 12}, kMarker), 0);
    }
}
