/*
 * Gives tests a 32-bit drawing surface whose pixels they can read directly. The constructor builds
 * a top-down DIB section, selects it into a memory DC and fills it with a marker colour, so any
 * pixel still holding the marker was never painted. Code under test draws through dc(), and the
 * reading methods turn the stored pixels back into COLORREF values for comparison. Each fill and
 * read flushes GDI's batch first, so memory reflects finished drawing. The destructor puts the
 * original bitmap back before deleting the DC and then the bitmap.
 */
#pragma once
// A memory DC over a 32-bit top-down DIB pre-filled with a marker colour:
// controls paint into it and the tests read the pixels back.
#include <windows.h>

#include <cstdint>
#include <string>

#include "forms/graphics.h"

namespace testing_support {

constexpr COLORREF kMarker = RGB(1, 2, 3);

class PixelSurface {
public:
    PixelSurface(int width, int height, COLORREF marker = kMarker) : width_(width), height_(height) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row y starts at bits_[y * width_].
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        // Creating the section also hands back its bits pointer, through which Fill and At reach
        // the pixels without calling GDI.
        bitmap_ = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<std::uint32_t*>(bits);
        dc_ = ::CreateCompatibleDC(nullptr);
        old_ = ::SelectObject(dc_, bitmap_);
        Fill(marker);
    }
    ~PixelSurface() {
        ::SelectObject(dc_, old_);
        ::DeleteDC(dc_);
        ::DeleteObject(bitmap_);
    }
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void Fill(COLORREF c) {
        ::GdiFlush();
        for (int i = 0; i < width_ * height_; ++i) bits_[i] = ToPixel(c);
    }
    // The pixel as a COLORREF ($00BBGGRR).
    COLORREF At(int x, int y) const {
        ::GdiFlush();
        const std::uint32_t p = bits_[y * width_ + x];
        // The DIB keeps red in bits 16..23 and blue in the low byte, the reverse of COLORREF's
        // order, so the channels are swapped back. For example, kMarker is stored as 0x010203.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Pixels of the rectangle that differ from c.
    int CountNot(const RECT& r, COLORREF c) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) != c;
        return n;
    }
    int Count(const RECT& r, COLORREF c) const {
        // The area minus the mismatches; for RECT{1,1,19,9} the area is 18 × 8 = 144.
        return (r.right - r.left) * (r.bottom - r.top) - CountNot(r, c);
    }
    // The bounding box of the pixels inside r that are not c (empty when none).
    RECT BoundsOfNot(const RECT& r, COLORREF c) const {
        // Starts inverted so the first mismatch sets all four edges. If none is found, left stays
        // at or past right and an all-zero rectangle is returned.
        RECT b{r.right, r.bottom, r.left, r.top};
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(x, y) != c) {
                    b.left = std::min<LONG>(b.left, x);
                    b.top = std::min<LONG>(b.top, y);
                    b.right = std::max<LONG>(b.right, x + 1);
                    b.bottom = std::max<LONG>(b.bottom, y + 1);
                }
        if (b.left >= b.right) b = RECT{0, 0, 0, 0};
        return b;
    }

private:
    static std::uint32_t ToPixel(COLORREF c) {
        // Packs the colour in the DIB's order, red highest and blue lowest, the inverse of the
        // unpacking in At.
        return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    int width_, height_;
    HBITMAP bitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// Formats the raw COLORREF value, in its blue-green-red byte order, as '$' followed by hex digits;
// 16 characters hold '$', up to eight digits and the terminator.
inline std::string Hex(COLORREF c) {
    char text[16];
    wsprintfA(text, "$%06X", static_cast<unsigned>(c));
    return text;
}

} // namespace testing_support
