#pragma once
// The background rule the check box and the edit field share: a colour for
// the disabled, focused and plain states, or, with Transparent at run time,
// the picture that lies behind the control (darkened while it has the focus).
#include "forms/controls.h"
#include "forms/stdctrls.h"

namespace kit {

// Pen and brush of the colour, and the rectangle over the whole control.
void FillControl(forms::TCanvas& canvas, const forms::TControl& control, forms::TColor color);

struct BackgroundColors {
    forms::TColor Disabled;
    forms::TColor Focused;
    forms::TColor Plain;          // enabled, not focused
    forms::TColor PlainNoPicture; // Transparent, not focused, and no picture to show
};

void DrawControlBackground(forms::TCustomControl& control, forms::TCanvas& canvas, forms::TImage* image,
                           bool transparent, const BackgroundColors& colors);

} // namespace kit
