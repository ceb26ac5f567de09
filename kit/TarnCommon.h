#pragma once
// What the kit's controls share: the enumerations, the picture-behind copy,
// colour and bitmap brightening, the two-colour gradient and the centring rule.
#include <windows.h>

#include "forms/controls.h"
#include "forms/graphics.h"
#include "forms/stdctrls.h"

namespace kit {

enum TButtonType { btWin2k, btOfficeXP, btRaisedShadow, btXP, btNewStyle };
enum TButtonLayout { blGlyphleft, blGlyphRight };
enum TCheckBoxStyle { cbsWin2k, cbsFlat, cbsFlatDouble, cbsFlatEx, cbsOfficeXP, cbsXP };
enum TCheckBoxType { tpX, tvV };
enum TProgressType {
    ptNormal,
    ptNormalDivided,
    ptStripes,
    ptGradientVertical,
    ptGradientHorizontal,
    ptGradientVerticalDivided,
    ptGradientHorizontalDivided,
    ptGradientVerticalDouble,
    ptGradientHorizontalDouble,
    ptGradientVerticalDoubleDivided,
    ptGradientHorizontalDoubleDivided,
};
enum TOutlineType { otNone, otSimpleSingle, otSimpleDouble, otSimpleShaded, ot3D, ot3dSmooth };

// Copies the part of image's bitmap that lies behind control (its client
// origin mapped into its owner's client area) to (0, 0) of canvas, darkened
// or brightened by amount when amount is not 0. Draws nothing without an
// image, without a bitmap in it, or when the owner is not a windowed control.
void CopyImageBackground(forms::TControl& control, forms::TImage* image, forms::TCanvas& canvas, int amount = 0);

// Adds amount to each of the low three bytes, limited to 0..255; the high
// byte is dropped, so a system colour is read as the RGB of its low bytes.
void AdjustColor(forms::TColor& color, int amount);

// The same for every pixel of the bitmap, row by row through its scan lines.
void AdjustBitmap(forms::TBitmap& bitmap, int amount);

// GradientFill of the columns x1..x2-1 and rows y1..y2-1, color1 at the left
// (or top when vertical), color2 at the right (or bottom). Each channel c is
// passed as c x 255.
void FillGradientRect(HDC dc, POINT p1, POINT p2, forms::TColor color1, forms::TColor color2, bool vertical);

// The two vertices FillGradientRect hands to GradientFill.
void GradientVertices(POINT p1, POINT p2, forms::TColor color1, forms::TColor color2, TRIVERTEX out[2]);

// (outer - inner) / 2 rounded to the nearest integer, halves to the even neighbour.
int CenterOffset(int outer, int inner);

// Setter rules. Values are compared first: only a change is stored and repainted.
template <typename T>
bool SetAndInvalidate(forms::TControl& control, T& field, const T& value) {
    if (field == value) return false;
    field = value;
    control.Invalidate();
    return true;
}
// Colours (and a few named properties) are stored and repainted without comparing.
template <typename T>
void StoreAndInvalidate(forms::TControl& control, T& field, const T& value) {
    field = value;
    control.Invalidate();
}

} // namespace kit
