/*
 * Wraps GDI drawing. TCanvas keeps the pen, brush and font it last created, and it makes and
 * selects a new one only when the public Pen, Brush or Font differs from the stored copy. The DC
 * saved at construction is restored before those objects are freed. TBitmap owns a top-down 24-bit
 * DIB section whose memory is read and written directly. Its memory DC, with the bitmap selected,
 * and a canvas on that DC are made on first use. Files and resources load through LoadImageW and
 * AssignHandle, which blits them into a DIB of matching size.
 */
#include "forms/graphics.h"

#include <cstring>
#include <stdexcept>

#include "os/text.h"

namespace forms {

// The 0x80000000 flag marks a system colour whose index is in the low byte: clBtnFace resolves
// through GetSysColor(COLOR_BTNFACE). Other values keep only their low 24 bits.
COLORREF ColorToRGB(TColor color) {
    if (color & clSystemColor) return ::GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0xFFFFFF;
}

// A negative lfHeight asks GDI for a character height, so Height 11 gives lfHeight -11. Copying at
// most LF_FACESIZE-1 characters into the zeroed array keeps the face name terminated.
UniqueGdiObject TFont::CreateHandle() const {
    LOGFONTW lf{};
    lf.lfHeight = -Height;
    lf.lfWeight = (Style & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (Style & fsItalic) ? TRUE : FALSE;
    lf.lfUnderline = (Style & fsUnderline) ? TRUE : FALSE;
    lf.lfStrikeOut = (Style & fsStrikeOut) ? TRUE : FALSE;
    lf.lfCharSet = Charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    const std::wstring name = os::Widen(Name);
    wcsncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    return UniqueGdiObject(::CreateFontIndirectW(&lf));
}

// ---- TCanvas ---------------------------------------------------------------

TCanvas::TCanvas(HDC dc) : dc_(dc), saved_(::SaveDC(dc)) {
    // Invalid "made" values force the first realisation of each object.
}

TCanvas::~TCanvas() {
    // Restore first: it selects the DC's own objects back, so ours can go.
    ::RestoreDC(dc_, saved_);
}

// A null pen_ means nothing has been realised yet. The new pen is selected before the move frees
// the old one, so the DC never holds a deleted pen.
void TCanvas::RealizePen() {
    if (!pen_ || !(Pen == pen_made_)) {
        const int style = Pen.Style == psClear ? PS_NULL : Pen.Style == psDash ? PS_DASH
                        : Pen.Style == psDot   ? PS_DOT  : PS_SOLID;
        UniqueGdiObject made(::CreatePen(style, Pen.Width, ColorToRGB(Pen.Color)));
        ::SelectObject(dc_, made.get());
        pen_ = std::move(made);
        pen_made_ = Pen;
    }
}

// bsClear selects the stock null brush and owns no brush, so brush_valid_ rather than brush_ marks
// that realisation has happened. The background colour follows a solid brush on every call.
void TCanvas::RealizeBrush() {
    if (!brush_valid_ || !(Brush == brush_made_)) {
        UniqueGdiObject made(Brush.Style == bsClear ? nullptr : ::CreateSolidBrush(ColorToRGB(Brush.Color)));
        ::SelectObject(dc_, made ? made.get() : ::GetStockObject(NULL_BRUSH));
        brush_ = std::move(made);
        brush_made_ = Brush;
        brush_valid_ = true;
    }
    if (Brush.Style == bsSolid) ::SetBkColor(dc_, ColorToRGB(Brush.Color));
}

// The text colour is set on every call, even when the font object is reused.
void TCanvas::RealizeFont() {
    if (!font_ || Font != font_made_) {
        UniqueGdiObject made = Font.CreateHandle();
        ::SelectObject(dc_, made.get());
        font_ = std::move(made);
        font_made_ = Font;
    }
    ::SetTextColor(dc_, ColorToRGB(Font.Color));
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    RealizePen();
    RealizeBrush();
    ::Rectangle(dc_, x1, y1, x2, y2);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int ellipse_w, int ellipse_h) {
    RealizePen();
    RealizeBrush();
    ::RoundRect(dc_, x1, y1, x2, y2, ellipse_w, ellipse_h);
}

// A temporary brush draws without being selected, so the cached brush stays in place; bsClear
// draws nothing.
void TCanvas::FillRect(const RECT& r) {
    if (Brush.Style == bsClear) return;
    UniqueGdiObject brush(::CreateSolidBrush(ColorToRGB(Brush.Color)));
    ::FillRect(dc_, &r, static_cast<HBRUSH>(brush.get()));
}

// A temporary brush in the brush colour is used, and the selected brush stays unchanged.
void TCanvas::FrameRect(const RECT& r) {
    UniqueGdiObject brush(::CreateSolidBrush(ColorToRGB(Brush.Color)));
    ::FrameRect(dc_, &r, static_cast<HBRUSH>(brush.get()));
}

// Moving draws nothing, so no pen is realised.
void TCanvas::MoveTo(int x, int y) { ::MoveToEx(dc_, x, y, nullptr); }

void TCanvas::LineTo(int x, int y) {
    RealizePen();
    ::LineTo(dc_, x, y);
}

void TCanvas::Polygon(const POINT* points, int count) {
    RealizePen();
    RealizeBrush();
    ::Polygon(dc_, points, count);
}

// The brush is realised too, so the DC background colour matches a solid brush.
void TCanvas::TextOut(int x, int y, const std::string& text) {
    RealizeFont();
    RealizeBrush();
    const std::wstring w = os::Widen(text);
    ::TextOutW(dc_, x, y, w.c_str(), static_cast<int>(w.size()));
}

void TCanvas::TextRect(const RECT& clip, int x, int y, const std::string& text) {
    RealizeFont();
    RealizeBrush();
    const std::wstring w = os::Widen(text);
    ::ExtTextOutW(dc_, x, y, ETO_CLIPPED, &clip, w.c_str(), static_cast<UINT>(w.size()), nullptr);
}

// Measuring needs only the font.
SIZE TCanvas::TextExtent(const std::string& text) {
    RealizeFont();
    const std::wstring w = os::Widen(text);
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc_, w.c_str(), static_cast<int>(w.size()), &size);
    return size;
}

// With Transparent set, pixels equal to TransparentColor are skipped by TransparentBlt. Draw
// creates the bitmap's memory DC if it does not exist yet.
void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (bitmap.Empty()) return;
    const HDC source = bitmap.MemoryDC();
    if (bitmap.Transparent)
        ::TransparentBlt(dc_, x, y, bitmap.Width(), bitmap.Height(), source, 0, 0, bitmap.Width(),
                         bitmap.Height(), ColorToRGB(bitmap.TransparentColor()));
    else
        ::BitBlt(dc_, x, y, bitmap.Width(), bitmap.Height(), source, 0, 0, SRCCOPY);
}

// GetPixel's COLORREF already has the 0x00BBGGRR layout of an RGB TColor.
TColor TCanvas::Pixel(int x, int y) const { return ::GetPixel(dc_, x, y); }
void TCanvas::SetPixel(int x, int y, TColor color) { ::SetPixelV(dc_, x, y, ColorToRGB(color)); }

// ---- TBitmap ---------------------------------------------------------------

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() { Release(); }

TBitmap::TBitmap(const TBitmap& other) { *this = other; }

// SetSize keeps the existing DIB when the size matches, then whole rows are copied. For example, a
// width of 10 gives a stride of (30+3)&~3 = 32 bytes, so a height of 5 copies 160 bytes. GdiFlush
// finishes pending GDI drawing first. An empty source leaves bits_ null and copies nothing.
TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this == &other) return *this;
    SetSize(other.width_, other.height_);
    if (bits_ && other.bits_) {
        ::GdiFlush();
        std::memcpy(bits_, other.bits_, static_cast<size_t>(Stride()) * static_cast<size_t>(height_));
    }
    Transparent = other.Transparent;
    fixed_transparent_ = other.fixed_transparent_;
    transparent_color_ = other.transparent_color_;
    return *this;
}

// The canvas goes first because it restores state on the memory DC. The DC gets its original
// object back before deletion, and only then is the DIB deleted, since GDI will not delete a
// bitmap still selected into a DC.
void TBitmap::Release() {
    canvas_.reset();
    if (dc_) {
        if (dc_old_) ::SelectObject(dc_.get(), dc_old_);
        dc_.reset();
        dc_old_ = nullptr;
    }
    if (bitmap_) ::DeleteObject(bitmap_);
    bitmap_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
}

// The same size keeps the pixels. A width or height of 0 or less leaves the bitmap empty. A
// negative biHeight makes rows top-down. The 0xFF fill starts every pixel white.
void TBitmap::SetSize(int width, int height) {
    if (width == width_ && height == height_) return;
    Release();
    if (width <= 0 || height <= 0) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_) throw std::runtime_error("Out of system resources");
    bits_ = static_cast<BYTE*>(bits);
    width_ = width;
    height_ = height;
    std::memset(bits_, 0xFF, static_cast<size_t>(Stride()) * static_cast<size_t>(height_));
}

// GdiFlush finishes pending GDI writes before the bytes are touched directly.
BYTE* TBitmap::ScanLine(int row) {
    ::GdiFlush();
    return bits_ + static_cast<size_t>(row) * static_cast<size_t>(Stride());
}

const BYTE* TBitmap::ScanLine(int row) const {
    ::GdiFlush();
    return bits_ + static_cast<size_t>(row) * static_cast<size_t>(Stride());
}

// Out-of-range coordinates return 0xFFFFFFFF. Bytes are stored B, G, R, hence RGB(p[2], p[1],
// p[0]).
TColor TBitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
    const BYTE* p = ScanLine(y) + x * 3;
    return RGB(p[2], p[1], p[0]);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const COLORREF rgb = ColorToRGB(color);
    BYTE* p = ScanLine(y) + x * 3;
    p[0] = GetBValue(rgb);
    p[1] = GetGValue(rgb);
    p[2] = GetRValue(rgb);
}

// The mutable members let const callers such as Draw create the DC. The object it replaced is kept
// for Release.
HDC TBitmap::MemoryDC() const {
    if (!dc_) {
        dc_ = UniqueDC(::CreateCompatibleDC(nullptr));
        if (bitmap_) dc_old_ = ::SelectObject(dc_.get(), bitmap_);
    }
    return dc_.get();
}

TCanvas& TBitmap::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TCanvas>(MemoryDC());
    return *canvas_;
}

// Rows are top-down, so the bottom-left pixel is row height_-1.
TColor TBitmap::TransparentColor() const {
    if (fixed_transparent_) return transparent_color_;
    return Empty() ? clBlack : Pixel(0, height_ - 1);
}

// Bottom-up sources report a positive height and top-down ones a negative height, hence the
// absolute value. The blit overwrites every pixel, and GdiFlush makes them visible through bits_.
void TBitmap::AssignHandle(HBITMAP source) {
    BITMAP info{};
    if (!source || !::GetObjectW(source, sizeof(info), &info)) throw std::runtime_error("Invalid bitmap");
    SetSize(info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight);
    UniqueDC from(::CreateCompatibleDC(nullptr));
    const HGDIOBJ old_from = ::SelectObject(from.get(), source);
    ::BitBlt(MemoryDC(), 0, 0, width_, height_, from.get(), 0, 0, SRCCOPY);
    ::SelectObject(from.get(), old_from);
    ::GdiFlush();
}

// The loaded handle is owned locally, so it is deleted after the copy and also when AssignHandle
// throws.
void TBitmap::LoadFromFile(const std::string& path) {
    HBITMAP loaded = static_cast<HBITMAP>(::LoadImageW(nullptr, os::Widen(path).c_str(), IMAGE_BITMAP, 0, 0,
                                                       LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!loaded) throw std::runtime_error("Cannot open file \"" + path + "\"");
    UniqueGdiObject owned(loaded);
    AssignHandle(loaded);
}

// As with files, the temporary handle is deleted once its pixels are copied or the copy throws.
void TBitmap::LoadFromResource(HINSTANCE instance, const wchar_t* name) {
    HBITMAP loaded =
        static_cast<HBITMAP>(::LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!loaded) throw std::runtime_error("Resource not found");
    UniqueGdiObject owned(loaded);
    AssignHandle(loaded);
}

} // namespace forms
