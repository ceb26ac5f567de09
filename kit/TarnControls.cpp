#include "kit/TarnControls.h"

namespace kit {

using namespace forms;

TTarnGradientPanel::TTarnGradientPanel(TComponent* owner) : TPanel(owner) {}

void TTarnGradientPanel::PaintWindow(HDC dc) {
    if (FFillGradient)
        PaintGradient(dc);
    else
        TPanel::PaintWindow(dc);
}

void TTarnGradientPanel::PaintGradient(HDC dc) {
    FillGradientRect(dc, POINT{0, 0}, POINT{Width(), Height()}, FGradientColor1, FGradientColor2, FGradientVertical);
    // The canvas selects the font and restores the DC afterwards, so the
    // font object can be freed safely; bevels and frame are not drawn.
    TCanvas canvas(dc);
    ::SetBkMode(dc, TRANSPARENT);
    canvas.Font = Font();
    if (Caption().empty()) return;
    const SIZE extent = canvas.TextExtent(Caption());
    canvas.TextOut(CenterOffset(Width(), extent.cx), CenterOffset(Height(), extent.cy), Caption());
}

} // namespace kit
