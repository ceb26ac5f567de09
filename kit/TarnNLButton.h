#pragma once
// TTarnNLButton: a push button that draws itself in one of five looks, with
// an optional glyph beside its caption. Three flags (mouse over it, focus,
// shown pressed) choose the variant of the look.
#include <memory>
#include <string>

#include "forms/controls.h"
#include "forms/stdctrls.h"
#include "kit/TarnCommon.h"

namespace kit {

enum TNLButtonFlag : unsigned { bfHover = 1, bfFocused = 2, bfPressed = 4 };
using TNLButtonFlags = unsigned;

constexpr forms::TColor clXPLight = 0x40ECFF;
constexpr forms::TColor clXPDark = 0x009CEF;
constexpr forms::TColor clNewStyleLight = 0xFFCC99;
constexpr forms::TColor clNewStyleDark = 0xF49868;
constexpr forms::TColor clOfficeXPFrame = 0x6A240A;
constexpr forms::TColor clOfficeXPHot = 0xB19388;
constexpr forms::TColor clOfficeXPFace = 0xD4BFB7;

class TTarnNLButton : public forms::TCustomControl {
public:
    explicit TTarnNLButton(forms::TComponent* owner);
    ~TTarnNLButton() override;

    bool Border() const { return FBorder; }
    void SetBorder(bool value) { SetAndInvalidate(*this, FBorder, value); }
    TButtonType ButtonType() const { return FButtonType; }
    // A new type also reshapes the window, which needs the button's parent.
    void SetButtonType(TButtonType value);
    TButtonLayout ButtonLayout() const { return FButtonLayout; }
    void SetButtonLayout(TButtonLayout value) { SetAndInvalidate(*this, FButtonLayout, value); }
    // The button's own caption (exact, case-sensitive comparison).
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { SetAndInvalidate(*this, FCaption, value); }
    const forms::TBitmap& Glyph() const { return *FGlyph; }
    // Copied into the button's own bitmap.
    void SetGlyph(const forms::TBitmap& value);
    forms::TImage* Image() const { return FImage; }
    void SetImage(forms::TImage* value) { FImage = value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value) { SetAndInvalidate(*this, FTransparent, value); }
    TNLButtonFlags Flags() const { return FFlags; }

    // The grey copy of the glyph that a disabled button shows.
    void MakeDisabledGlyph(forms::TBitmap& destination) const;

    void Paint() override;
    void WndProc(forms::TMessage& message) override;

protected:
    void CreateParams(forms::TCreateParams& params) override;

private:
    void UpdateRegion(int width, int height);
    void SetFlag(unsigned flag, bool on);
    bool Hot() const { return (FFlags & (bfHover | bfFocused)) != 0; }
    int Shift() const { return (FFlags & bfPressed) ? 1 : 0; }
    void DrawFace();
    void DrawRoundedFace(forms::TColor light, forms::TColor dark);
    void DrawGlyph();
    void DrawCaption();

    bool FBorder = false;
    TButtonType FButtonType = btWin2k;
    TButtonLayout FButtonLayout = blGlyphleft;
    std::string FCaption;
    std::unique_ptr<forms::TBitmap> FGlyph;
    forms::TImage* FImage = nullptr;
    bool FTransparent = false;
    TNLButtonFlags FFlags = 0;
};

} // namespace kit
