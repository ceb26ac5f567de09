#pragma once
// Helpers of the kit's tests: where a text's ink starts relative to the point
// it is drawn at, and whether a window has something waiting to be painted.
#include <windows.h>

#include <string>

#include "forms/graphics.h"
#include "pixel_surface.h"

namespace testing_support {

// The ink box of text drawn with TextOut at (10, 10) in font, less (10, 10):
// a control that draws the same text at (x, y) shows its ink at this box moved by (x, y).
inline RECT InkOffset(const forms::TFont& font, const std::string& text) {
    PixelSurface s(300, 80, RGB(255, 255, 255));
    {
        forms::TCanvas c(s.dc());
        c.Font = font;
        c.Font.Color = forms::clBlack;
        ::SetBkMode(c.Handle(), TRANSPARENT);
        c.TextOut(10, 10, text);
    }
    RECT ink = s.BoundsOfNot(RECT{0, 0, 300, 80}, RGB(255, 255, 255));
    ::OffsetRect(&ink, -10, -10);
    return ink;
}

inline SIZE TextSize(const forms::TFont& font, const std::string& text) {
    PixelSurface s(1, 1);
    forms::TCanvas c(s.dc());
    c.Font = font;
    return c.TextExtent(text);
}

// Clears what is waiting to be painted, so a later check sees only new requests.
inline void Validate(HWND wnd) { ::ValidateRect(wnd, nullptr); }
inline bool InvalidatedSince(HWND wnd) { return ::GetUpdateRect(wnd, nullptr, FALSE) != FALSE; }

} // namespace testing_support
