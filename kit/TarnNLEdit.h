#pragma once
// TTarnNLEdit: the kit's self-drawn single-line text field. The editing itself
// (text, caret, selection, visible range) is EditModel's; this class feeds it
// the window's messages, measures text in the control's Font and paints it.
#include <memory>
#include <string>

#include "forms/controls.h"
#include "forms/stdctrls.h"
#include "kit/TarnCommon.h"
#include "kit/edit_model.h"

namespace kit {

class TTarnNLEdit : public forms::TCustomControl {
public:
    explicit TTarnNLEdit(forms::TComponent* owner);
    ~TTarnNLEdit() override;

    const std::string& Text() const { return FModel.FText; }
    void SetText(const std::string& value);
    forms::TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(forms::TAlignment value);
    bool Border() const { return FBorder; }
    void SetBorder(bool value) { SetAndInvalidate(*this, FBorder, value); }
    forms::TColor DisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(forms::TColor value) { StoreAndInvalidate(*this, FDisabledColor, value); }
    forms::TColor FocusedColor() const { return FFocusedColor; }
    void SetFocusedColor(forms::TColor value) { StoreAndInvalidate(*this, FFocusedColor, value); }
    forms::TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(forms::TColor value) { StoreAndInvalidate(*this, FHighlightColor, value); }
    int Margin() const { return FModel.Margin; }
    void SetMargin(int value) { SetAndInvalidate(*this, FModel.Margin, value); }
    // Limits typing and pasting only; 0 means no limit.
    int MaxLength() const { return FModel.MaxLength; }
    void SetMaxLength(int value) { FModel.MaxLength = value; }
    TOutlineType Outline() const { return FOutline; }
    void SetOutline(TOutlineType value) { SetAndInvalidate(*this, FOutline, value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value) { SetAndInvalidate(*this, FTransparent, value); }
    forms::TImage* Image() const { return FImage; }
    void SetImage(forms::TImage* value) { FImage = value; }

    // The editing state, read by tests and by the drawing.
    const EditModel& Model() const { return FModel; }

    int GetTextWidth(const std::string& text);
    int GetTextHeight();
    int CaretIndexAt(int x);
    void UpdateVisibleRange();

    void Paint() override;
    void WndProc(forms::TMessage& message) override;

protected:
    void CreateParams(forms::TCreateParams& params) override;

private:
    class Clipboard;
    EditModel& SizedModel(); // the model with the control's current size
    void InitCaret();
    void DrawBackground();
    void DrawOutline();
    void PaintText();

    std::unique_ptr<Clipboard> FClipboard;
    EditModel FModel;
    forms::TAlignment FAlignment = forms::taLeftJustify;
    bool FBorder = false;
    forms::TColor FDisabledColor = forms::clBtnFace;
    forms::TColor FFocusedColor = forms::clWindow;
    forms::TColor FHighlightColor = forms::clHighlight;
    TOutlineType FOutline = otSimpleShaded;
    bool FTransparent = false;
    forms::TImage* FImage = nullptr;
};

} // namespace kit
