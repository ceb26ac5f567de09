#pragma once
// TTarnNLCheckBox: the kit's self-drawn check box. A 13 x 13 box at the left
// edge, vertically centred, in one of six looks, with an X or a tick while
// Checked, and an optional caption to its right.
#include <string>

#include "forms/controls.h"
#include "forms/stdctrls.h"
#include "kit/TarnCommon.h"

namespace kit {

class TTarnNLCheckBox : public forms::TCustomControl {
public:
    explicit TTarnNLCheckBox(forms::TComponent* owner);

    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    TCheckBoxStyle Style() const { return FStyle; }
    void SetStyle(TCheckBoxStyle value);
    TCheckBoxType BoxType() const { return FBoxType; }
    void SetBoxType(TCheckBoxType value);
    // The check box's own text, not the control's window text.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    forms::TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(forms::TColor value);
    forms::TColor FocusedColor() const { return FFocusedColor; }
    void SetFocusedColor(forms::TColor value);
    forms::TColor DisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(forms::TColor value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    forms::TImage* Image() const { return FImage; }
    void SetImage(forms::TImage* value) { FImage = value; }

    void Paint() override;
    void WndProc(forms::TMessage& message) override;

protected:
    void CreateParams(forms::TCreateParams& params) override;

private:
    void DrawBackground();
    void DrawBox();
    void DrawCaption();

    bool FChecked = false;
    TCheckBoxStyle FStyle = cbsWin2k;
    TCheckBoxType FBoxType = tpX;
    std::string FCaption;
    forms::TColor FBackgroundColor = forms::clBtnFace;
    forms::TColor FFocusedColor = forms::clWindow;
    forms::TColor FDisabledColor = forms::clWindow;
    bool FTransparent = false;
    forms::TImage* FImage = nullptr;
};

} // namespace kit
