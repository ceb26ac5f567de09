/*
 * Paints a control's background by its state, checking in a fixed order: disabled first, then
 * opaque or design-time, then a picture behind a transparent control, then a fallback colour.
 * FillControl is the shared solid-colour painter.
 */
#include "kit/nl_background.h"

#include "kit/TarnCommon.h"

namespace kit {

using namespace forms;

void FillControl(TCanvas& canvas, const TControl& control, TColor color) {
    // Pen and brush get the same colour so the rectangle's outline does not differ from its
    // inside.
    canvas.Pen = TPen{color};
    canvas.Brush = TBrush{color};
    canvas.Rectangle(0, 0, control.Width(), control.Height());
}

void DrawControlBackground(TCustomControl& control, TCanvas& canvas, TImage* image, bool transparent,
                           const BackgroundColors& colors) {
    const bool focused = control.Focused();
    const bool designing = (control.ComponentState() & csDesigning) != 0;
    // Disabled wins over focus. At design time a transparent control still gets a solid colour.
    // CopyImageBackground receives -10 while focused and 0 otherwise.
    if (!control.Enabled())
        FillControl(canvas, control, colors.Disabled);
    else if (!transparent || designing)
        FillControl(canvas, control, focused ? colors.Focused : colors.Plain);
    else if (image && image->Picture().HasGraphic())
        CopyImageBackground(control, image, canvas, focused ? -10 : 0);
    else
        FillControl(canvas, control, focused ? colors.Focused : colors.PlainNoPicture);
}

} // namespace kit
