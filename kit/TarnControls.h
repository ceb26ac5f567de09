#pragma once
// TTarnGradientPanel: a panel that can paint its whole area as a two-colour
// gradient with its caption centred on it; a plain panel otherwise.
#include "forms/stdctrls.h"
#include "kit/TarnCommon.h"

namespace kit {

class TTarnGradientPanel : public forms::TPanel {
public:
    explicit TTarnGradientPanel(forms::TComponent* owner);

    forms::TColor GradientColor1() const { return FGradientColor1; }
    void SetGradientColor1(forms::TColor value) { StoreAndInvalidate(*this, FGradientColor1, value); }
    forms::TColor GradientColor2() const { return FGradientColor2; }
    void SetGradientColor2(forms::TColor value) { StoreAndInvalidate(*this, FGradientColor2, value); }
    bool GradientVertical() const { return FGradientVertical; }
    void SetGradientVertical(bool value) { StoreAndInvalidate(*this, FGradientVertical, value); }
    bool FillGradient() const { return FFillGradient; }
    void SetFillGradient(bool value) { StoreAndInvalidate(*this, FFillGradient, value); }

    // The gradient over the whole panel and the caption centred on it.
    void PaintGradient(HDC dc);

protected:
    void PaintWindow(HDC dc) override;

private:
    forms::TColor FGradientColor1 = forms::clWhite;
    forms::TColor FGradientColor2 = forms::clWhite;
    bool FGradientVertical = false;
    bool FFillGradient = false;
};

} // namespace kit
