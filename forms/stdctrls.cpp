/*
 * Implements the drawing and behaviour of six standard controls: a bevelled panel, a text label,
 * an image, a shape, a multi-line memo and a timer. The panel and label paint through their
 * TCanvas: they set its pen, brush and font, then call Realize before making raw GDI calls on its
 * handle. The label measures its caption on a screen device context and resizes to fit whenever
 * the caption, font or layout settings change. The memo wraps the system EDIT window and keeps its
 * text in a field until that window exists. Timers are kept in a process-wide map from system
 * timer id to object, which the shared callback uses to deliver each tick.
 */
#include "forms/stdctrls.h"

#include <map>

#include "forms/application.h"
#include "os/text.h"

namespace forms {

// Each ring draws the left and top edges in top_color, then the right and bottom edges in
// bottom_color, then shrinks r by one on every side. For example, r={0,0,10,10} with width 2 draws
// rings on rows and columns 0/9 and 1/8, and returns r={2,2,8,8}. A width of 0 or less draws
// nothing and leaves r unchanged.
void Frame3D(TCanvas& canvas, RECT& r, TColor top_color, TColor bottom_color, int width) {
    canvas.Pen.Width = 1;
    canvas.Pen.Style = psSolid;
    // RECT right and bottom are exclusive, so they are pulled in by one to make the last ring
    // pixels fall inside the rectangle; the increments at the end restore them.
    r.right--;
    r.bottom--;
    for (; width > 0; --width) {
        canvas.Pen.Color = top_color;
        canvas.MoveTo(r.left, r.bottom);
        canvas.LineTo(r.left, r.top);
        canvas.LineTo(r.right, r.top);
        canvas.Pen.Color = bottom_color;
        canvas.LineTo(r.right, r.bottom);
        // LineTo does not paint its end point, so ending at left - 1 makes the bottom edge reach
        // the left column.
        canvas.LineTo(r.left - 1, r.bottom);
        ::InflateRect(&r, -1, -1);
    }
    r.right++;
    r.bottom++;
}

// ---- TCustomPanel ----------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    control_style_ |= csAcceptsControls | csOpaque;
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

// The outer bevel, the border rings in the panel colour and the inner bevel each narrow r in turn,
// so the fill and the caption land inside all the frames.
void TCustomPanel::Paint() {
    TCanvas& c = Canvas();
    RECT r = ClientRect();
    auto bevel = [&](TBevelCut cut) {
        // A lowered cut swaps the two colours, so the top-left edges are dark and the bottom-right
        // edges are light.
        const TColor light = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        const TColor dark = cut == bvLowered ? clBtnHighlight : clBtnShadow;
        Frame3D(c, r, light, dark, bevel_width_);
    };
    if (bevel_outer_ != bvNone) bevel(bevel_outer_);
    Frame3D(c, r, Color(), Color(), border_width_);
    if (bevel_inner_ != bvNone) bevel(bevel_inner_);
    c.Brush.Color = Color();
    c.Brush.Style = bsSolid;
    c.FillRect(r);
    if (Caption().empty()) return;
    c.Font = Font();
    const int h = c.TextHeight("W");
    // Centres a one-line band of height h: with r.top 2, r.bottom 39 and h 15, the band runs from
    // 13 to 28.
    r.top = (r.top + r.bottom - h) / 2;
    r.bottom = r.top + h;
    c.Realize();
    ::SetBkMode(c.Handle(), TRANSPARENT);
    const UINT align = alignment_ == taCenter ? DT_CENTER : alignment_ == taRightJustify ? DT_RIGHT : DT_LEFT;
    const std::wstring text = os::Widen(Caption());
    ::DrawTextW(c.Handle(), text.c_str(), static_cast<int>(text.size()), &r, DT_EXPANDTABS | DT_VCENTER | align);
}

// ---- TLabel ----------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    control_style_ |= csOpaque;
    SetBounds(0, 0, 65, 17);
}

// Transparent labels skip the background fill in Paint, so the csOpaque flag is cleared for them
// and set again for opaque ones.
void TLabel::SetTransparent(bool v) {
    if (transparent_ == v) return;
    transparent_ = v;
    if (v) control_style_ &= ~csOpaque;
    else control_style_ |= csOpaque;
    Invalidate();
}

// Paint and AdjustBounds both use these flags, so the size that is measured matches the text that
// is drawn.
UINT TLabel::DrawTextFlags() const {
    UINT flags = DT_EXPANDTABS;
    if (word_wrap_) flags |= DT_WORDBREAK;
    // Without DT_NOPREFIX, DrawText treats '&' as a prefix that underlines the next character;
    // with it, ampersands are shown literally.
    if (!show_accel_char_) flags |= DT_NOPREFIX;
    flags |= alignment_ == taCenter ? DT_CENTER : alignment_ == taRightJustify ? DT_RIGHT : DT_LEFT;
    return flags;
}

void TLabel::Paint() {
    TCanvas& c = Canvas();
    const RECT client = ClientRect();
    if (!transparent_) {
        c.Brush.Color = Color();
        c.Brush.Style = bsSolid;
        c.FillRect(client);
    }
    c.Font = Font();
    c.Brush.Style = bsClear;
    c.Realize();
    ::SetBkMode(c.Handle(), TRANSPARENT);
    const std::wstring text = os::Widen(Caption());
    RECT r = client;
    // Disabled text is drawn twice: once offset by (1,1) in the highlight colour, then at its own
    // place in the shadow colour, which gives an embossed look.
    if (!Enabled()) {
        OffsetRect(&r, 1, 1);
        ::SetTextColor(c.Handle(), ColorToRGB(clBtnHighlight));
        ::DrawTextW(c.Handle(), text.c_str(), static_cast<int>(text.size()), &r, DrawTextFlags());
        r = client;
        ::SetTextColor(c.Handle(), ColorToRGB(clBtnShadow));
    }
    ::DrawTextW(c.Handle(), text.c_str(), static_cast<int>(text.size()), &r, DrawTextFlags());
}

// Measures on a screen device context, so the label can size itself before it is ever painted.
void TLabel::AdjustBounds() {
    if (!auto_size_) return;
    WindowDC screen(nullptr);
    TCanvas c(screen.get());
    c.Font = Font();
    c.Realize();
    std::wstring text = os::Widen(Caption());
    // An empty caption is measured as a space, so the label keeps the height of one line instead
    // of collapsing to zero.
    if (text.empty()) text = L" ";
    // The width is held at the current Width so DT_WORDBREAK wraps at it; DT_CALCRECT sets only
    // right and bottom and draws nothing.
    RECT r{0, 0, Width(), 0};
    ::DrawTextW(c.Handle(), text.c_str(), static_cast<int>(text.size()), &r, DrawTextFlags() | DT_CALCRECT);
    int left = Left();
    // A right-justified label keeps its right edge: with Left 10, Width 65 and a measured width of
    // 40, Left becomes 35 and the right edge stays at 75.
    if (alignment_ == taRightJustify) left += Width() - r.right;
    SetBounds(left, Top(), r.right, r.bottom);
}

void TLabel::TextChanged() {
    AdjustBounds();
    Invalidate();
}

// The base class handles the message first; a font change then re-measures the label.
void TLabel::WndProc(TMessage& m) {
    TGraphicControl::WndProc(m);
    if (m.Msg == CM_FONTCHANGED) AdjustBounds();
}

// ---- TImage and TShape -----------------------------------------------------

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 105, 105);
}

// An icon takes precedence and is drawn at its own size at the origin, ignoring the stretch,
// centre and transparency settings.
void TImage::Paint() {
    TCanvas& c = Canvas();
    if (picture_.Icon()) {
        ::DrawIconEx(c.Handle(), 0, 0, picture_.Icon(), 0, 0, 0, nullptr, DI_NORMAL);
        return;
    }
    TBitmap& bitmap = picture_.Bitmap();
    if (bitmap.Empty()) return;
    bitmap.Transparent = transparent_;
    if (stretch_) {
        // Stretch scales the whole bitmap to the control; TransparentBlt leaves out pixels of the
        // transparent colour.
        if (transparent_)
            ::TransparentBlt(c.Handle(), 0, 0, Width(), Height(), bitmap.MemoryDC(), 0, 0, bitmap.Width(),
                             bitmap.Height(), ColorToRGB(bitmap.TransparentColor()));
        else
            ::StretchBlt(c.Handle(), 0, 0, Width(), Height(), bitmap.MemoryDC(), 0, 0, bitmap.Width(),
                         bitmap.Height(), SRCCOPY);
        return;
    }
    // For example, a control 105 wide with a 64-wide bitmap puts the bitmap at x=20; a bitmap
    // larger than the control gets a negative offset.
    const int x = center_ ? (Width() - bitmap.Width()) / 2 : 0;
    const int y = center_ ? (Height() - bitmap.Height()) / 2 : 0;
    c.Draw(x, y, bitmap);
}

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 65);
}

void TShape::Paint() {
    TCanvas& c = Canvas();
    c.Pen = pen_;
    c.Brush = brush_;
    // The inset is half the pen width, so a stroke centred on the outline stays inside the client
    // area: Width 65 with pen 3 gives x=1 and w=63, a box from 1 to 64.
    const int x = pen_.Width / 2;
    int w = Width() - pen_.Width + 1, h = Height() - pen_.Width + 1;
    if (pen_.Width == 0) {
        // A zero-width pen gives x=0, and w is cut back to Width, so the box spans 0 to 65.
        --w;
        --h;
    }
    if (shape_ == stRoundRect)
        c.RoundRect(x, x, x + w, x + h, std::min(w, h) / 4, std::min(w, h) / 4);
    else
        c.Rectangle(x, x, x + w, x + h);
}

// ---- TMemo -----------------------------------------------------------------

TMemo::TMemo(TComponent* owner) : TWinControl(owner) {
    native_class_ = L"EDIT";
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
    SetColor(clWindow);
}

void TMemo::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.Style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_TABSTOP | ES_WANTRETURN;
    // Without word wrap, lines scroll horizontally instead of breaking at the right edge.
    if (!word_wrap_) p.Style |= ES_AUTOHSCROLL;
    if (read_only_) p.Style |= ES_READONLY;
    if (scroll_bars_ == ssVertical || scroll_bars_ == ssBoth) p.Style |= WS_VSCROLL;
    if (scroll_bars_ == ssHorizontal || scroll_bars_ == ssBoth) p.Style |= WS_HSCROLL;
    if (border_) p.ExStyle |= WS_EX_CLIENTEDGE;
    p.Caption = os::Widen(text_);
}

void TMemo::CreateWnd() {
    TWinControl::CreateWnd();
    ApplyFont();
}

// The font handle is held in font_handle_ because WM_SETFONT does not take ownership of it; the
// window uses the handle for as long as it stays selected. TRUE asks for a redraw.
void TMemo::ApplyFont() {
    if (!handle_) return;
    font_handle_ = Font().CreateHandle();
    ::SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_handle_.get()), TRUE);
}

// Once the window exists, its own text is returned, since typing changes the window but not text_.
std::string TMemo::Text() const {
    if (!handle_) return text_;
    const int n = ::GetWindowTextLengthW(handle_);
    // One extra slot for the terminating NUL that GetWindowTextW writes; the resize drops it.
    std::wstring w(static_cast<size_t>(n) + 1, L'\0');
    ::GetWindowTextW(handle_, w.data(), n + 1);
    w.resize(static_cast<size_t>(n));
    return os::Narrow(w);
}

// The text is kept in text_ so CreateParams can pass it to a window created later, and it is also
// pushed into the current window if there is one.
void TMemo::SetText(const std::string& text) {
    text_ = text;
    if (handle_) ::SetWindowTextW(handle_, os::Widen(text).c_str());
}

void TMemo::SetReadOnly(bool v) {
    read_only_ = v;
    if (handle_) ::SendMessageW(handle_, EM_SETREADONLY, v, 0);
}

void TMemo::WndProc(TMessage& m) {
    if (m.Msg == CM_FONTCHANGED) ApplyFont();
    // Answered here without calling the base class: every key except Tab is wanted by the memo.
    if (m.Msg == CM_WANTSPECIALKEY) {
        m.Result = m.WParam != VK_TAB; // arrows move the caret; Tab moves on
        return;
    }
    TWinControl::WndProc(m);
}

// ---- TTimer ----------------------------------------------------------------

namespace {

// A function-local static map, created on first use.
std::map<UINT_PTR, TTimer*>& Timers() {
    static std::map<UINT_PTR, TTimer*> timers;
    return timers;
}

// Ids missing from the map are ignored. Exceptions from the handler go to the application's
// handler instead of passing through the system callback.
void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    const auto it = Timers().find(id);
    if (it == Timers().end()) return;
    try {
        it->second->Tick();
    } catch (...) {
        Application()->HandleException();
    }
}

} // namespace

// Disabling and updating kills the system timer and removes the map entry, so the callback can no
// longer reach the destroyed object.
TTimer::~TTimer() {
    enabled_ = false;
    UpdateTimer();
}

void TTimer::Tick() {
    if (OnTimer) OnTimer(this);
}

// Any existing timer is always killed first, so each setter call restarts the countdown. A new
// timer starts only when the timer is enabled, the interval is above zero and a handler is set.
void TTimer::UpdateTimer() {
    if (id_) {
        ::KillTimer(nullptr, id_);
        Timers().erase(id_);
        id_ = 0;
    }
    if (enabled_ && interval_ > 0 && OnTimer) {
        id_ = ::SetTimer(nullptr, 0, interval_, TimerProc);
        // SetTimer returns 0 on failure; id_ then stays 0 and the timer remains off.
        if (id_) Timers()[id_] = this;
    }
}

} // namespace forms
