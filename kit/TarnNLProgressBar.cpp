/*
 * Paints the progress bar by hand. Paint lays down the background (a colour fill, or the image
 * behind the control when Transparent), then DrawBar draws the filled part and the optional text,
 * then an outline. DrawBar works directly on the device context: it selects its own pen, brush and
 * font, restores the context through SavedDC on return, and limits every drawing to regions built
 * by BarClip. ProgressGeometry supplies the rectangles, cells, stripes and text positions; this
 * file picks, for each ProgressType, which of them to clip to and what to draw through the clip.
 */
#include "kit/TarnNLProgressBar.h"

#include <algorithm>
#include <vector>

#include "kit/nl_background.h"
#include "kit/nl_geometry.h"
#include "os/text.h"

namespace kit {

using namespace forms;

namespace {

// The DC's state for one drawing; declared after the objects selected into
// the DC, so the DC lets go of them before they are deleted.
class SavedDC {
public:
    // The SaveDC result is kept so the destructor goes back to exactly this state, including the
    // selected pen, brush, font and clip region.
    explicit SavedDC(HDC dc) : dc_(dc), saved_(::SaveDC(dc)) {}
    ~SavedDC() { ::RestoreDC(dc_, saved_); }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC dc_;
    int saved_;
};

// Clips built from the pixels rectangles cover, in the control's coordinates.
// Every clip stays inside the control and inside whatever clip the caller set,
// so a fill that runs past the bar (Position beyond Max) never leaves the control.
class BarClip {
public:
    // bounds_ starts as the control's rectangle. GetClipRgn returns 1 only when the DC has a clip
    // region; then bounds_ is cut down to it, and otherwise the whole control stays.
    BarClip(HDC dc, int width, int height) : dc_(dc), bounds_(Region({{0, 0, width, height}})) {
        UniqueRegion callers(::CreateRectRgn(0, 0, 0, 0));
        if (::GetClipRgn(dc_, static_cast<HRGN>(callers.get())) == 1)
            ::CombineRgn(bounds_.get(), bounds_.get(), callers.get(), RGN_AND);
    }
    // Replaces the DC's clip with the union of the rectangles, cut to bounds_. SelectClipRgn keeps
    // its own copy, so r can be deleted on return.
    void Copy(const std::vector<NlRect>& pixels) {
        UniqueRegion r = Region(pixels);
        ::CombineRgn(r.get(), r.get(), bounds_.get(), RGN_AND);
        ::SelectClipRgn(dc_, r.get());
    }
    // Narrows the current clip further. This keeps it inside bounds_ only because an earlier Copy
    // already did.
    void And(const std::vector<NlRect>& pixels) {
        UniqueRegion r = Region(pixels);
        ::ExtSelectClipRgn(dc_, r.get(), RGN_AND);
    }

private:
    // Regions are in device units; the rectangles are logical.
    UniqueRegion Region(const std::vector<NlRect>& pixels) const {
        UniqueRegion all(::CreateRectRgn(0, 0, 0, 0));
        for (const NlRect& p : pixels) {
            // Rectangles without width or height add nothing, so a zero-width fill contributes an
            // empty region.
            if (p.Right <= p.Left || p.Bottom <= p.Top) continue;
            POINT corners[2] = {{p.Left, p.Top}, {p.Right, p.Bottom}};
            ::LPtoDP(dc_, corners, 2);
            UniqueRegion one(::CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y));
            ::CombineRgn(all.get(), all.get(), one.get(), RGN_OR);
        }
        return all;
    }

    HDC dc_;
    UniqueRegion bounds_;
};

// The types whose fill shows only inside the bar's cells.
bool IsDivided(TProgressType t) {
    return t == ptNormalDivided || t == ptGradientVerticalDivided || t == ptGradientHorizontalDivided ||
           t == ptGradientVerticalDoubleDivided || t == ptGradientHorizontalDoubleDivided;
}

bool IsVertical(TProgressType t) {
    return t == ptGradientVertical || t == ptGradientVerticalDivided || t == ptGradientVerticalDouble ||
           t == ptGradientVerticalDoubleDivided;
}

bool IsDouble(TProgressType t) {
    return t == ptGradientVerticalDouble || t == ptGradientHorizontalDouble || t == ptGradientVerticalDoubleDivided ||
           t == ptGradientHorizontalDoubleDivided;
}

// With a clip, the text is cut to that rectangle (ETO_CLIPPED). Without one, it is limited only by
// the DC's clip region.
void DrawText(HDC dc, int x, int y, const RECT* clip, const std::wstring& text) {
    if (clip && (clip->right <= clip->left || clip->bottom <= clip->top)) return; // no columns left to show
    ::ExtTextOutW(dc, x, y, clip ? ETO_CLIPPED : 0, clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

} // namespace

TTarnNLProgressBar::TTarnNLProgressBar(TComponent* owner) : TCustomControl(owner) {}

// The early return compares the unclamped value. With Min 5 above Max 3, SetPosition(4) gives
// min(4, 3) = 3, then max(3, 5) = 5.
void TTarnNLProgressBar::SetPosition(int value) {
    if (value == FPosition) return;
    FPosition = std::max(std::min(value, FMax), FMin); // Min wins when it lies above Max
    Invalidate();
}

void TTarnNLProgressBar::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    control_style_ = (control_style_ | csOpaque) & ~csAcceptsControls;
}

void TTarnNLProgressBar::WndProc(TMessage& m) {
    TCustomControl::WndProc(m);
    if (m.Msg == WM_PAINT) m.Result = 1;
}

void TTarnNLProgressBar::Paint() {
    TCanvas& canvas = Canvas();
    const bool designing = (ComponentState() & csDesigning) != 0;
    // At design time the background colour is filled even when Transparent, and the image
    // background is then drawn over it.
    if (!FTransparent || designing) {
        FillControl(canvas, *this, FBackGroundColor);
    }
    if (FTransparent) CopyImageBackground(*this, FImage, canvas);
    DrawBar(canvas.Handle());
    // bsClear keeps Rectangle from filling, so only the black frame is drawn over the bar.
    if (FOutline) {
        canvas.Pen = TPen{clBlack};
        canvas.Brush.Style = bsClear;
        canvas.Rectangle(0, 0, Width(), Height());
    }
}

void TTarnNLProgressBar::DrawBar(HDC dc) {
    // An out-of-range type gets no bar and no text; Paint still draws the background and the
    // outline.
    if (FProgressType < ptNormal || FProgressType > ptGradientHorizontalDoubleDivided) return;
    const int w = Width(), h = Height(), m = FMargin;
    const ProgressGeometry bar{w, h, m};
    const int fill = ProgressFillWidth(FPosition, FMin, FMax, bar.InnerWidth());
    const NlRect fillRect = bar.FillRect(fill);
    std::vector<NlRect> cells;
    // Cells are numbered from 1, and each goes through PathClip like the other clip rectangles.
    for (int i = 1; i <= bar.CellCount(); ++i) cells.push_back(PathClip(bar.CellRect(i)));

    UniqueGdiObject pen(::CreatePen(PS_SOLID, 1, ColorToRGB(FColor)));
    UniqueGdiObject brush(::CreateSolidBrush(ColorToRGB(FColor)));
    UniqueGdiObject font;
    SavedDC saved(dc);
    BarClip clip(dc, w, h);
    ::SelectObject(dc, pen.get());
    ::SelectObject(dc, brush.get());

    switch (FProgressType) {
    case ptNormal:
    case ptNormalDivided:
        // Divided bars clip to the cells, not to the fill, but the Rectangle itself stops at the
        // fill's edge. So only the cell parts inside the fill are painted.
        if (FProgressType == ptNormal) clip.Copy({PathClip(fillRect)});
        else clip.Copy(cells);
        ::Rectangle(dc, fillRect.Left, fillRect.Top, fillRect.Right, fillRect.Bottom);
        break;
    case ptStripes:
        clip.Copy({PathClip(fillRect)});
        // The stripes use the bar's pen and brush; the fill clip cuts them off at the fill's edge.
        for (const std::vector<NlPoint>& polygon : bar.StripePolygons()) {
            std::vector<POINT> points;
            for (const NlPoint& p : polygon) points.push_back({p.X, p.Y});
            ::Polygon(dc, points.data(), static_cast<int>(points.size()));
        }
        break;
    default: {
        // With no fill the gradient is skipped, but the text below is still drawn.
        if (fill <= 0) break;
        // Divided gradients show only where a cell and the fill overlap.
        if (IsDivided(FProgressType)) {
            clip.Copy(cells);
            clip.And({PathClip(fillRect)});
        } else {
            clip.Copy({PathClip(fillRect)});
        }
        TColor dark = FColor, light = FColor;
        AdjustColor(dark, -60);
        AdjustColor(light, 60);
        const bool vertical = IsVertical(FProgressType);
        if (!IsDouble(FProgressType)) {
            // The gradient always spans the whole inner area and the clip shows only the filled
            // part, so a pixel keeps its colour as Position changes.
            FillGradientRect(dc, {m, m}, {w - m, h - m}, dark, light, vertical);
        } else if (vertical) {
            const int mid = bar.MidY();
            // Double gradients split the inner area at the middle and give the two halves the two
            // colours in opposite orders.
            FillGradientRect(dc, {m, m}, {w - m, mid}, light, dark, true);
            FillGradientRect(dc, {m, mid}, {w - m, h - m}, dark, light, true);
        } else {
            const int mid = bar.MidX();
            FillGradientRect(dc, {m, m}, {mid, h - m}, light, dark, false);
            FillGradientRect(dc, {mid, m}, {w - m, h - m}, dark, light, false);
        }
        break;
    }
    }

    // Replaces the fill clip, so the text may cross the whole inner area but never the margin.
    clip.Copy({bar.InnerArea()});
    if (!FWriteText) return;
    font = Font().CreateHandle();
    ::SelectObject(dc, font.get());
    // The text is derived from the drawn fill and the inner width, not from Position directly.
    const std::wstring text = os::Widen(ProgressText(fill, bar.InnerWidth()));
    SIZE extent{0, 0};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    // TextOrigin places the text from its size as measured in the selected font.
    const NlPoint at = bar.TextOrigin(extent.cx, extent.cy);
    ::SetBkMode(dc, TRANSPARENT);
    // Stripes get a single black pass, clipped only by the inner area.
    if (FProgressType == ptStripes) {
        ::SetTextColor(dc, RGB(0, 0, 0));
        DrawText(dc, at.X, at.Y, nullptr, text);
        return;
    }
    // White over the fill, black from column Margin + fill - 1 on.
    const NlRect white = bar.WhiteTextClip(fill), black = bar.BlackTextClip(fill);
    const RECT whiteRect{white.Left, white.Top, white.Right, white.Bottom};
    const RECT blackRect{black.Left, black.Top, black.Right, black.Bottom};
    ::SetTextColor(dc, RGB(255, 255, 255));
    // Both passes use one origin, so characters the two clips split show partly white and partly
    // black.
    DrawText(dc, at.X, at.Y, &whiteRect, text);
    ::SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, at.X, at.Y, &blackRect, text);
}

} // namespace kit
