#pragma once
// TTarnNLProgressBar: the kit's self-drawn progress indicator. Position between
// Min and Max is shown as the filled part of a bar inset by Margin, in one of
// eleven looks, with an optional percentage and a black outline.
#include "forms/controls.h"
#include "forms/stdctrls.h"
#include "kit/TarnCommon.h"

namespace kit {

class TTarnNLProgressBar : public forms::TCustomControl {
public:
    explicit TTarnNLProgressBar(forms::TComponent* owner);

    int Min() const { return FMin; }
    void SetMin(int value) { SetAndInvalidate(*this, FMin, value); }
    int Max() const { return FMax; }
    void SetMax(int value) { SetAndInvalidate(*this, FMax, value); }
    // Limited to Min..Max when written only: a later Min or Max does not move it.
    int Position() const { return FPosition; }
    void SetPosition(int value);
    int Margin() const { return FMargin; }
    void SetMargin(int value) { SetAndInvalidate(*this, FMargin, value); }
    // The bar colour; hides the control colour, which the bar never reads.
    forms::TColor Color() const { return FColor; }
    void SetColor(forms::TColor value) { StoreAndInvalidate(*this, FColor, value); }
    forms::TColor BackGroundColor() const { return FBackGroundColor; }
    void SetBackGroundColor(forms::TColor value) { FBackGroundColor = value; }
    TProgressType ProgressType() const { return FProgressType; }
    void SetProgressType(TProgressType value) { StoreAndInvalidate(*this, FProgressType, value); }
    bool WriteText() const { return FWriteText; }
    void SetWriteText(bool value) { SetAndInvalidate(*this, FWriteText, value); }
    bool Outline() const { return FOutline; }
    void SetOutline(bool value) { SetAndInvalidate(*this, FOutline, value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value) { SetAndInvalidate(*this, FTransparent, value); }
    forms::TImage* Image() const { return FImage; }
    void SetImage(forms::TImage* value) { FImage = value; }

    void Paint() override;
    void WndProc(forms::TMessage& message) override;

protected:
    void CreateParams(forms::TCreateParams& params) override;

private:
    // The bar and its percentage, on the paint surface with clips of its own.
    void DrawBar(HDC dc);

    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    int FMargin = 2;
    forms::TColor FColor = forms::clBlack;
    forms::TColor FBackGroundColor = forms::clBtnFace;
    TProgressType FProgressType = ptNormal;
    bool FWriteText = false;
    bool FOutline = false;
    bool FTransparent = false;
    forms::TImage* FImage = nullptr;
};

} // namespace kit
