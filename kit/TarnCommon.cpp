/*
 * Shared pixel helpers for the kit's controls. Colours and 24-bit bitmaps are brightened byte by
 * byte with clamping, and two-vertex gradients are drawn through GradientFill. Offsets are centred
 * with halves rounded to the even neighbour. The part of an owner's picture that lies behind a
 * control is copied, optionally brightened.
 */
#include "kit/TarnCommon.h"

#include <algorithm>
#include <cmath>

namespace kit {

using namespace forms;

namespace {

BYTE Adjusted(int channel, int amount) {
    const int sum = channel + amount;
    // Each limit suffices: brightening cannot go below 0, darkening not above 255.
    return static_cast<BYTE>(amount > 0 ? std::min(sum, 255) : std::max(sum, 0));
}

} // namespace

void AdjustColor(TColor& color, int amount) {
    const int r = Adjusted(color & 0xFF, amount);
    const int g = Adjusted((color >> 8) & 0xFF, amount);
    const int b = Adjusted((color >> 16) & 0xFF, amount);
    // Packs red low, green next and blue highest. For example, 0x00102030 brightened by 220 gives
    // r = 255, g = 252 and b = 236.
    color = static_cast<TColor>(r + g * 256 + b * 65536);
}

void AdjustBitmap(TBitmap& bitmap, int amount) {
    bitmap.SetPixelFormat(pf24bit);
    for (int y = 0; y < bitmap.Height(); ++y) {
        BYTE* row = bitmap.ScanLine(y);
        // At 24 bits a pixel is three bytes, so Width() * 3 covers the row's pixels, and every
        // byte gets the same amount whatever its channel.
        for (int i = 0; i < bitmap.Width() * 3; ++i) row[i] = Adjusted(row[i], amount);
    }
}

void GradientVertices(POINT p1, POINT p2, TColor color1, TColor color2, TRIVERTEX out[2]) {
    auto vertex = [](POINT p, TColor c) {
        TRIVERTEX v{};
        v.x = p.x;
        v.y = p.y;
        // Scales 0..255 to the 16-bit channel range by multiplying by 255, so 255 becomes 65025.
        v.Red = static_cast<COLOR16>((c & 0xFF) * 255);
        v.Green = static_cast<COLOR16>(((c >> 8) & 0xFF) * 255);
        v.Blue = static_cast<COLOR16>(((c >> 16) & 0xFF) * 255);
        v.Alpha = 0;
        return v;
    };
    out[0] = vertex(p1, color1);
    out[1] = vertex(p2, color2);
}

void FillGradientRect(HDC dc, POINT p1, POINT p2, TColor color1, TColor color2, bool vertical) {
    TRIVERTEX vertices[2];
    GradientVertices(p1, p2, color1, color2, vertices);
    // Vertex 0 is taken as the upper-left corner and vertex 1 as the lower-right.
    GRADIENT_RECT rect{0, 1};
    ::GradientFill(dc, vertices, 2, &rect, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

int CenterOffset(int outer, int inner) {
    const int diff = outer - inner;
    // For example, outer 10 and inner 7 give diff 3 and floor_half 1, which is odd, so the result
    // is 2; diff -3 gives floor_half -2, which is kept.
    if (diff % 2 == 0) return diff / 2;
    // An exact half: of the two neighbours floor and floor + 1, the even one.
    const int floor_half = diff >= 0 ? diff / 2 : -((1 - diff) / 2);
    return floor_half % 2 == 0 ? floor_half : floor_half + 1;
}

void CopyImageBackground(TControl& control, TImage* image, TCanvas& canvas, int amount) {
    if (!image || !image->Picture().HasBitmap()) return;
    auto* owner = dynamic_cast<TWinControl*>(control.Owner());
    if (!owner) return;
    // The control's client origin, expressed in the owner's client coordinates, serves as the read
    // offset into the bitmap.
    const POINT origin = owner->ScreenToClient(control.ClientToScreen(POINT{0, 0}));
    const TBitmap& source = image->Picture().Bitmap();
    const int w = control.Width(), h = control.Height();
    if (amount == 0) {
        ::BitBlt(canvas.Handle(), 0, 0, w, h, source.MemoryDC(), origin.x, origin.y, SRCCOPY);
        return;
    }
    TBitmap temporary;
    temporary.SetSize(w, h);
    ::BitBlt(temporary.MemoryDC(), 0, 0, w, h, source.MemoryDC(), origin.x, origin.y, SRCCOPY);
    AdjustBitmap(temporary, amount);
    ::BitBlt(canvas.Handle(), 0, 0, w, h, temporary.MemoryDC(), 0, 0, SRCCOPY);
}

} // namespace kit
