/*
 * A self-painted push button whose look comes from FButtonType and three state bits in FFlags.
 * WndProc turns mouse, key, focus and hover messages into those bits through SetFlag, and each
 * SetFlag call repaints. Paint draws background, face, glyph and caption in that order, and all of
 * them shift one pixel while pressed. The window region follows the type and size through
 * UpdateRegion, which needs a window handle.
 */
#include "kit/TarnNLButton.h"

namespace kit {

using namespace forms;

TTarnNLButton::TTarnNLButton(TComponent* owner) : TCustomControl(owner) {
    // The glyph bitmap exists from construction on, so the drawing code dereferences FGlyph
    // without a check.
    FGlyph = std::make_unique<TBitmap>();
    SetBounds(Left(), Top(), 185, 41);
}

TTarnNLButton::~TTarnNLButton() { FGlyph.reset(); }

void TTarnNLButton::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    control_style_ = (control_style_ | csOpaque) & ~csAcceptsControls;
}

void TTarnNLButton::SetButtonType(TButtonType value) {
    if (value == FButtonType) return;
    FButtonType = value;
    // Reshapes at once with the current size, because the region's shape depends on the type.
    UpdateRegion(Width(), Height());
    Invalidate();
}

void TTarnNLButton::SetGlyph(const TBitmap& value) {
    FGlyph->Assign(value);
    Invalidate();
}

void TTarnNLButton::UpdateRegion(int width, int height) {
    const HWND wnd = Handle(); // made now if need be; needs the parent
    // Only btXP and btNewStyle get 5 x 5 rounded corners, matching the RoundRect outline that
    // DrawRoundedFace draws.
    const HRGN region = FButtonType == btXP || FButtonType == btNewStyle
                            ? ::CreateRoundRectRgn(0, 0, width + 1, height + 1, 5, 5)
                            : ::CreateRectRgn(0, 0, width, height);
    ::SetWindowRgn(wnd, region, TRUE); // the window owns the region from now on
}

void TTarnNLButton::SetFlag(unsigned flag, bool on) {
    // Repaints even when the bit already had this value.
    FFlags = on ? (FFlags | flag) : (FFlags & ~flag);
    Invalidate();
}

void TTarnNLButton::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
        TCustomControl::WndProc(m);
        // A press on a disabled button still reaches the base handler, but it neither takes focus
        // nor shows as pressed.
        if (Enabled()) {
            if (!Focused()) SetFocus();
            SetFlag(bfPressed, true);
        }
        return;
    case WM_LBUTTONUP:
        TCustomControl::WndProc(m); // Click, while still shown pressed
        SetFlag(bfPressed, false);
        return;
    case WM_KEYDOWN:
        TCustomControl::WndProc(m);
        // Every WM_KEYDOWN for Return or Space calls OnClick directly, auto-repeats included; only
        // Space is shown pressed, until its WM_KEYUP.
        if (m.WParam == VK_RETURN || m.WParam == VK_SPACE) {
            if (m.WParam == VK_SPACE) SetFlag(bfPressed, true);
            if (OnClick) OnClick(this);
        }
        return;
    case WM_KEYUP:
        TCustomControl::WndProc(m);
        if (m.WParam == VK_SPACE) SetFlag(bfPressed, false);
        return;
    case WM_ENABLE:
        TCustomControl::WndProc(m);
        Invalidate();
        return;
    case WM_SIZE:
        // LParam carries the new client width in its low word and the height in its high word; the
        // region is set before the base handler runs.
        UpdateRegion(LOWORD(m.LParam), HIWORD(m.LParam));
        TCustomControl::WndProc(m);
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TCustomControl::WndProc(m);
        SetFlag(bfFocused, m.Msg == WM_SETFOCUS);
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        TCustomControl::WndProc(m);
        SetFlag(bfHover, m.Msg == CM_MOUSEENTER);
        return;
    case WM_ERASEBKGND:
        m.Result = 1; // Paint covers the client area: never erased
        return;
    default:
        TCustomControl::WndProc(m);
        return;
    }
}

void TTarnNLButton::Paint() {
    TCanvas& canvas = Canvas();
    // In the designer the background is always filled, even for a transparent button.
    if (!FTransparent || (ComponentState() & csDesigning)) {
        canvas.Pen.Color = Color();
        canvas.Brush = TBrush{Color(), bsSolid};
        canvas.Rectangle(0, 0, Width(), Height());
    }
    DrawFace();
    DrawGlyph();
    DrawCaption();
}

void TTarnNLButton::DrawFace() {
    TCanvas& canvas = Canvas();
    const int w = Width(), h = Height();
    const bool pressed = (FFlags & bfPressed) != 0;
    switch (FButtonType) {
    case btWin2k: {
        // CopyImageBackground also requires a bitmap in the picture; with another kind of graphic
        // nothing is copied and the face keeps what Paint drew.
        if (FTransparent && FImage && FImage->Picture().HasGraphic()) {
            CopyImageBackground(*this, FImage, canvas);
        } else {
            canvas.Pen.Color = Color();
            canvas.Brush = TBrush{Color(), bsSolid};
            canvas.Rectangle(0, 0, w, h);
        }
        RECT r{0, 0, w, h};
        ::DrawEdge(canvas.Handle(), &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        break;
    }
    case btXP: DrawRoundedFace(clXPLight, clXPDark); break;
    case btNewStyle: DrawRoundedFace(clNewStyleLight, clNewStyleDark); break;
    case btOfficeXP:
        canvas.Pen.Color = clOfficeXPFrame;
        canvas.Brush = TBrush{Hot() ? clOfficeXPHot : clOfficeXPFace, bsSolid};
        canvas.Rectangle(0, 0, w, h);
        // Pressed adds a line along the inner top and left edges in the frame pen.
        if (pressed) {
            canvas.MoveTo(1, 1);
            canvas.LineTo(w - 1, 1);
            canvas.MoveTo(1, 1);
            canvas.LineTo(1, h - 1);
        }
        break;
    case btRaisedShadow: {
        // Face and shadow are the same size, offset by two pixels; pressing swaps them, so the
        // face moves down and right onto the shadow.
        const RECT shadow = pressed ? RECT{0, 0, w - 2, h - 2} : RECT{2, 2, w, h};
        const RECT face = pressed ? RECT{2, 2, w, h} : RECT{0, 0, w - 2, h - 2};
        canvas.Pen.Color = clGray;
        canvas.Brush = TBrush{clGray, bsSolid};
        canvas.Rectangle(shadow);
        canvas.Brush.Color = Color();
        canvas.Rectangle(face);
        break;
    }
    }
}

void TTarnNLButton::DrawRoundedFace(TColor light, TColor dark) {
    TCanvas& canvas = Canvas();
    const int w = Width(), h = Height();
    const bool pressed = (FFlags & bfPressed) != 0;
    // The vertical gradient runs white to silver at rest, white to light when hot, and light to
    // white when pressed.
    const TColor top = pressed ? light : clWhite;
    const TColor bottom = pressed ? clWhite : Hot() ? light : clSilver;
    FillGradientRect(canvas.Handle(), POINT{2, 2}, POINT{w - 3, h - 3}, top, bottom, true);
    auto line = [&](int x1, int y1, int x2, int y2) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    // At rest there is a two-pixel light edge on top and left and a dark edge on bottom and right;
    // pressing swaps the colours.
    canvas.Pen.Color = pressed ? dark : light;
    line(2, 1, w - 2, 1);
    line(1, 2, w - 1, 2);
    line(1, 2, 1, h - 2);
    line(2, 1, 2, h - 1);
    canvas.Pen.Color = pressed ? light : dark;
    line(3, h - 3, w - 3, h - 3);
    line(2, h - 2, w - 2, h - 2);
    line(w - 3, 1, w - 3, h - 1);
    line(w - 2, 2, w - 2, h - 2);
    canvas.Pen.Color = clGray;
    canvas.Brush.Style = bsClear;
    canvas.RoundRect(0, 0, w, h, 5, 5);
}

void TTarnNLButton::MakeDisabledGlyph(TBitmap& destination) const {
    destination.Assign(*FGlyph);
    destination.SetPixelFormat(pf24bit);
    for (int x = 0; x < destination.Width(); ++x)
        for (int y = 0; y < destination.Height(); ++y) {
            const COLORREF c = ColorToRGB(destination.Pixel(x, y));
            const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
            // Half the mean brightness plus 96 keeps every grey in 96..223: black gives 96, and
            // white gives 127 + 96 = 223.
            const int g = (sum / 3) / 2 + 96;
            destination.SetPixel(x, y, RGB(g, g, g));
        }
}

void TTarnNLButton::DrawGlyph() {
    const int gw = FGlyph->Width(), gh = FGlyph->Height();
    const int p = Shift();
    // Centred in the height minus four pixels at top and bottom. For example, Height 41 and glyph
    // 16 give CenterOffset(33, 16) = 8, so y = 12, or 13 while pressed.
    const int y = CenterOffset(Height() - 8, gh) + 4 + p;
    // Six pixels from the left edge, or six from the right edge for blGlyphRight.
    const int x = FButtonLayout == blGlyphleft ? 6 + p : Width() + p - 6 - gw;
    if (Enabled()) {
        FGlyph->Transparent = true;
        Canvas().Draw(x, y, *FGlyph);
        return;
    }
    TBitmap grey; // made anew at every paint, freed on every way out
    MakeDisabledGlyph(grey);
    grey.Transparent = true;
    Canvas().Draw(x, y, grey);
}

void TTarnNLButton::DrawCaption() {
    TCanvas& canvas = Canvas();
    canvas.Font = Font();
    ::SetBkMode(canvas.Handle(), TRANSPARENT);
    const int tw = canvas.TextWidth(FCaption), th = canvas.TextHeight(FCaption);
    const int p = Shift();
    const int gw = FGlyph->Width();
    const int ty = CenterOffset(Height(), th) + p;
    // Without a glyph the caption is centred; for example, Width 185 and text 50 give 68. With a
    // glyph on the left it starts six pixels past the glyph; with a glyph on the right it starts
    // six from the left.
    const int x = FGlyph->Empty()                 ? CenterOffset(Width(), tw) + p
                  : FButtonLayout == blGlyphleft ? gw + 12 + p
                                                 : 6 + p;
    if (Enabled()) {
        canvas.TextOut(x, ty, FCaption);
        // The raised-shadow look marks hover or focus with a focus rectangle around the text.
        if (FButtonType == btRaisedShadow && Hot()) {
            const RECT r{x, ty, x + tw, ty + th};
            ::DrawFocusRect(canvas.Handle(), &r);
        }
        return;
    }
    // A disabled btWin2k caption gets a white copy one pixel down and right, underneath the grey
    // one.
    if (FButtonType == btWin2k) {
        canvas.Font.Color = clWhite;
        canvas.TextOut(x + 1, ty + 1, FCaption);
    }
    canvas.Font.Color = clGray;
    canvas.TextOut(x, ty, FCaption);
}

} // namespace kit
