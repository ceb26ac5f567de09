#pragma once
// Colours, pens, brushes, fonts, the canvas over any device context, and
// 24-bit bitmaps. Texts are cp1250 bytes; they are widened at the Win32 call.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "os/handles.h"

namespace forms {

// $00BBGGRR for an RGB colour; high byte $80 names a system colour by the
// index in the low byte.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clScrollBar = clSystemColor | COLOR_SCROLLBAR, clBackground = clSystemColor | COLOR_BACKGROUND,
                 clWindow = clSystemColor | COLOR_WINDOW, clWindowText = clSystemColor | COLOR_WINDOWTEXT,
                 clHighlight = clSystemColor | COLOR_HIGHLIGHT,
                 clHighlightText = clSystemColor | COLOR_HIGHLIGHTTEXT, clBtnFace = clSystemColor | COLOR_BTNFACE,
                 clBtnShadow = clSystemColor | COLOR_BTNSHADOW, clGrayText = clSystemColor | COLOR_GRAYTEXT,
                 clBtnText = clSystemColor | COLOR_BTNTEXT, clBtnHighlight = clSystemColor | COLOR_BTNHIGHLIGHT,
                 cl3DDkShadow = clSystemColor | COLOR_3DDKSHADOW, cl3DLight = clSystemColor | COLOR_3DLIGHT,
                 clInfoBk = clSystemColor | COLOR_INFOBK;

// A system colour resolved to RGB; an RGB colour unchanged.
COLORREF ColorToRGB(TColor color);
inline BYTE RValue(TColor c) { return static_cast<BYTE>(c & 0xFF); }
inline BYTE GValue(TColor c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
inline BYTE BValue(TColor c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

struct GdiObjectTraits {
    static HGDIOBJ invalid() { return nullptr; }
    static void close(HGDIOBJ h) { ::DeleteObject(h); }
};
struct DcTraits {
    static HDC invalid() { return nullptr; }
    static void close(HDC h) { ::DeleteDC(h); }
};
struct RegionTraits {
    static HRGN invalid() { return nullptr; }
    static void close(HRGN h) { ::DeleteObject(h); }
};
using UniqueGdiObject = os::UniqueHandle<HGDIOBJ, GdiObjectTraits>;
using UniqueDC = os::UniqueHandle<HDC, DcTraits>;  // CreateCompatibleDC results
using UniqueRegion = os::UniqueHandle<HRGN, RegionTraits>;

// A window's DC borrowed with GetDC/GetWindowDC, given back on every way out.
class WindowDC {
public:
    explicit WindowDC(HWND wnd, bool whole_window = false)
        : wnd_(wnd), dc_(whole_window ? ::GetWindowDC(wnd) : ::GetDC(wnd)) {}
    ~WindowDC() { if (dc_) ::ReleaseDC(wnd_, dc_); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }
private:
    HWND wnd_;
    HDC dc_;
};

enum TPenStyle { psSolid, psDash, psDot, psClear };
enum TBrushStyle { bsSolid, bsClear };
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    bool operator==(const TPen& o) const { return Color == o.Color && Width == o.Width && Style == o.Style; }
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    bool operator==(const TBrush& o) const { return Color == o.Color && Style == o.Style; }
};

// Height is the character height in pixels (the cell without its internal
// leading); a negative Height asks for a cell of -Height pixels instead.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;
    TFontStyles Style = 0;
    TColor Color = clWindowText;
    BYTE Charset = DEFAULT_CHARSET;
    bool operator==(const TFont& o) const {
        return Name == o.Name && Height == o.Height && Style == o.Style && Color == o.Color && Charset == o.Charset;
    }
    bool operator!=(const TFont& o) const { return !(*this == o); }
    // A new GDI font of these settings, owned by the caller.
    UniqueGdiObject CreateHandle() const;
};

class TBitmap;

// Drawing on a device context it does not own. The DC's state is saved on
// entry and restored on exit, so selected objects, colours and clipping set
// through the canvas (or on its Handle) unwind in one place.
class TCanvas {
public:
    explicit TCanvas(HDC dc);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    HDC Handle() const { return dc_; }
    TPen Pen;
    TBrush Brush;
    TFont Font;

    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const RECT& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int ellipse_w, int ellipse_h);
    void FillRect(const RECT& r);     // brush only
    void FrameRect(const RECT& r);    // one-pixel frame in the brush colour
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polygon(const POINT* points, int count);
    void TextOut(int x, int y, const std::string& text);
    void TextRect(const RECT& clip, int x, int y, const std::string& text);
    SIZE TextExtent(const std::string& text);
    int TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) { return TextExtent(text).cy; }
    void Draw(int x, int y, const TBitmap& bitmap);
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // Selects the current pen, brush and font into the DC (the drawing
    // calls do it themselves; this is for direct GDI calls on Handle()).
    void Realize() { RealizePen(); RealizeBrush(); RealizeFont(); }

private:
    void RealizePen();
    void RealizeBrush();
    void RealizeFont();

    HDC dc_;
    int saved_;
    TPen pen_made_;
    TBrush brush_made_;
    TFont font_made_;
    bool brush_valid_ = false;
    UniqueGdiObject pen_, brush_, font_;
};

enum TPixelFormat { pf24bit };

// A device-independent 24-bit bitmap, rows top-down, three bytes (B, G, R)
// a pixel; scan lines are DWORD-aligned.
class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);

    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    void Assign(const TBitmap& other) { *this = other; }
    // Only 24 bits a pixel are held; the call keeps the old code's shape.
    void SetPixelFormat(TPixelFormat) {}
    TPixelFormat PixelFormat() const { return pf24bit; }

    BYTE* ScanLine(int row);
    const BYTE* ScanLine(int row) const;
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // A canvas on the bitmap's own memory DC (made on first use).
    TCanvas& Canvas();
    HBITMAP Handle() const { return bitmap_; }
    // The memory DC that holds the bitmap selected (made on first use).
    HDC MemoryDC() const;

    bool Transparent = false;
    // The bottom-left pixel's colour unless a fixed one was set.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color) { fixed_transparent_ = true; transparent_color_ = color; }

    // Reads a .bmp file or a bitmap resource (any depth; held as 24 bits). Throws on failure.
    void LoadFromFile(const std::string& path);
    void LoadFromResource(HINSTANCE instance, const wchar_t* name);
    // Copies a device-dependent or DIB bitmap handle's pixels.
    void AssignHandle(HBITMAP source);

private:
    void Release();
    int Stride() const { return (width_ * 3 + 3) & ~3; }

    int width_ = 0, height_ = 0;
    HBITMAP bitmap_ = nullptr;
    BYTE* bits_ = nullptr;
    mutable UniqueDC dc_;
    mutable HGDIOBJ dc_old_ = nullptr;
    std::unique_ptr<TCanvas> canvas_;
    bool fixed_transparent_ = false;
    TColor transparent_color_ = 0;
};

} // namespace forms
