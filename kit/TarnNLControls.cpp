#include "kit/TarnNLControls.h"

#include <vector>

#include "kit/nl_background.h"
#include "kit/nl_geometry.h"

namespace kit {

using namespace forms;

namespace {

constexpr TColor clOfficeXPFrame = 0x6A240A;
constexpr TColor clOfficeXPHot = 0xB19388;
constexpr TColor clXPLight = 0x40ECFF;
constexpr TColor clXPDark = 0x009CEF;

// A chain of lines in one colour, points relative to the box's top-left corner.
struct LineChain {
    TColor Color;
    std::vector<NlPoint> Points;
};

struct BoxLook {
    TColor Pen, Brush;
    bool InnerRectangle; // a second rectangle one pixel inside, same pen and brush
    std::vector<LineChain> Lines;
    TColor MarkEnabled, MarkDisabled;
};

const BoxLook& LookOf(TCheckBoxStyle style) {
    static const BoxLook looks[] = {
        // cbsWin2k: the sunken classic box
        {clWhite, clWhite, false,
         {{clGray, {{0, 12}, {0, 0}, {12, 0}}},
          {clWhite, {{12, 0}, {12, 12}, {0, 12}}},
          {clBlack, {{1, 11}, {1, 1}, {11, 1}}},
          {clSilver, {{11, 1}, {11, 11}, {0, 11}}}},
         clBlack, clGray},
        // cbsFlat
        {clWhite, clWhite, false, {}, clBlack, clBlack},
        // cbsFlatDouble
        {clGray, clWhite, true, {}, clBlack, clGray},
        // cbsFlatEx
        {clWhite, clWhite, false, {{clGray, {{0, 0}, {12, 0}, {12, 12}, {0, 12}, {0, 0}}}}, clBlack, clGray},
        // cbsOfficeXP
        {clOfficeXPFrame, clOfficeXPHot, false, {}, clWhite, clGray},
        // cbsXP: double light lines along the top and left, dark ones along the bottom and right
        {clGray, clWhite, false,
         {{clXPLight, {{1, 1}, {12, 1}}},
          {clXPLight, {{2, 2}, {11, 2}}},
          {clXPLight, {{1, 1}, {1, 12}}},
          {clXPLight, {{2, 2}, {2, 11}}},
          {clXPDark, {{1, 11}, {12, 11}}},
          {clXPDark, {{2, 10}, {11, 10}}},
          {clXPDark, {{11, 1}, {11, 11}}},
          {clXPDark, {{10, 2}, {10, 11}}}},
         clBlack, clGray},
    };
    const int index = static_cast<int>(style);
    return looks[index >= 0 && index < 6 ? index : 0];
}

} // namespace

TTarnNLCheckBox::TTarnNLCheckBox(TComponent* owner) : TCustomControl(owner) {}

void TTarnNLCheckBox::SetChecked(bool value) { SetAndInvalidate(*this, FChecked, value); }

void TTarnNLCheckBox::SetStyle(TCheckBoxStyle value) { SetAndInvalidate(*this, FStyle, value); }

void TTarnNLCheckBox::SetBoxType(TCheckBoxType value) { SetAndInvalidate(*this, FBoxType, value); }

void TTarnNLCheckBox::SetCaption(const std::string& value) {
    // Shown at the next repaint only.
    if (value != FCaption) FCaption = value;
}

void TTarnNLCheckBox::SetBackgroundColor(TColor value) { StoreAndInvalidate(*this, FBackgroundColor, value); }
void TTarnNLCheckBox::SetFocusedColor(TColor value) { StoreAndInvalidate(*this, FFocusedColor, value); }
void TTarnNLCheckBox::SetDisabledColor(TColor value) { StoreAndInvalidate(*this, FDisabledColor, value); }
void TTarnNLCheckBox::SetTransparent(bool value) { SetAndInvalidate(*this, FTransparent, value); }

void TTarnNLCheckBox::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    params.ExStyle |= WS_EX_TRANSPARENT;
    // Opaque: an invalidation asks for no erase. Without double clicks a
    // double click arrives as a second press.
    control_style_ = (control_style_ | csOpaque | csSetCaption) & ~csDoubleClicks;
}

void TTarnNLCheckBox::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_ERASEBKGND:
        m.Result = 1;
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        TCustomControl::WndProc(m);
        if (Enabled()) {
            if (!Focused()) SetFocus();
            SetChecked(!FChecked);
        }
        return;
    case WM_KEYDOWN:
        TCustomControl::WndProc(m);
        if (m.WParam == VK_SPACE) SetChecked(!FChecked);
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SIZE:
    case WM_ENABLE:
        TCustomControl::WndProc(m);
        Invalidate();
        return;
    default:
        TCustomControl::WndProc(m);
        return;
    }
}

void TTarnNLCheckBox::Paint() {
    DrawBackground();
    DrawBox();
    DrawCaption();
}

void TTarnNLCheckBox::DrawBackground() {
    DrawControlBackground(*this, Canvas(), FImage, FTransparent,
                          {FDisabledColor, FFocusedColor, FBackgroundColor, Color()});
}

void TTarnNLCheckBox::DrawBox() {
    TCanvas& canvas = Canvas();
    const BoxLook& look = LookOf(FStyle);
    const int b = CheckBoxTop(Height());
    canvas.Pen = TPen{look.Pen};
    canvas.Brush = TBrush{look.Brush};
    canvas.Rectangle(0, b, kCheckBoxSize, b + kCheckBoxSize);
    if (look.InnerRectangle) canvas.Rectangle(1, b + 1, kCheckBoxSize - 1, b + kCheckBoxSize - 1);
    for (const LineChain& chain : look.Lines) {
        canvas.Pen = TPen{chain.Color};
        canvas.MoveTo(chain.Points[0].X, b + chain.Points[0].Y);
        for (size_t i = 1; i < chain.Points.size(); ++i) canvas.LineTo(chain.Points[i].X, b + chain.Points[i].Y);
    }
    if (!FChecked) return;
    // The mark's pixels come from one line rule, so the two strokes of the X
    // that are not at 45 degrees look the same on every surface.
    const TColor mark = Enabled() ? look.MarkEnabled : look.MarkDisabled;
    for (const NlPoint& p : CheckMarkPixels(FBoxType == tvV, b)) canvas.SetPixel(p.X, p.Y, mark);
}

void TTarnNLCheckBox::DrawCaption() {
    if (FCaption.empty()) return;
    TCanvas& canvas = Canvas();
    canvas.Font = Font();
    // A disabled caption is drawn grey.
    if (!Enabled()) canvas.Font.Color = clGray;
    const int h = canvas.TextHeight(FCaption);
    ::SetBkMode(canvas.Handle(), TRANSPARENT);
    canvas.TextOut(15, CenterOffset(Height(), h), FCaption);
}

} // namespace kit
