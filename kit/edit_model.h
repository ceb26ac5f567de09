#pragma once
// The editing model of TTarnNLEdit, free of Win32: the text, the caret, the
// selection, the visible range, and every key, character and mouse command.
// Text widths, the beep and the clipboard come from outside, so the model runs
// the same with a canvas under Windows and with a fixed-width font in a unit test.
// Positions count 8-bit characters (cp1250).
#include <array>
#include <functional>
#include <string>

namespace kit {

enum class EditAlignment { taLeftJustify, taRightJustify, taCenter };

// The virtual-key codes the field interprets (same values as Win32's VK_ and key codes).
namespace editkey {
constexpr unsigned End = 0x23;
constexpr unsigned Home = 0x24;
constexpr unsigned Left = 0x25;
constexpr unsigned Right = 0x27;
constexpr unsigned Delete = 0x2E;
constexpr unsigned C = 0x43;
constexpr unsigned V = 0x56;
constexpr unsigned X = 0x58;
} // namespace editkey

// Plain text on the system clipboard.
class EditClipboard {
public:
    virtual ~EditClipboard() = default;
    virtual bool HasText() = 0;
    virtual std::string GetText() = 0;
    virtual void SetText(const std::string& text) = 0;
};

// One piece of the drawn text: before, inside or after the selection.
struct TPrintString {
    std::string Text;
    int Offset = 0; // x relative to the start of the drawn text
    int Width = 0;
    bool Selected = false;
};
using TPrintStrings = std::array<TPrintString, 3>;

class EditModel {
public:
    using TextWidthFunction = std::function<int(const std::string&)>;
    using BeepFunction = std::function<void()>;

    EditModel(TextWidthFunction textWidth, BeepFunction beep, EditClipboard* clipboard);

    // The state, named as the control names it.
    std::string FText;
    int FCaretPos = 0;
    int FSelStart = 0;
    int FSelLength = 0;
    int FFirstVisible = 1;
    int FLastVisible = 1;
    bool FSelecting = false;
    int FAnchorPos = 0;
    int FLastMouseX = 0;
    int FLastMouseY = 0;

    // Layout and limits, kept in step with the control's properties.
    int Width = 185;
    int Height = 41;
    int Margin = 2;
    int MaxLength = 0;
    EditAlignment Alignment = EditAlignment::taLeftJustify;

    int Length() const { return static_cast<int>(FText.size()); }
    // T[first..last], 1-based, confined to the text (empty when outside it).
    std::string Sub(int first, int last) const;

    // Each command returns true when the field must be repainted.
    bool SetText(const std::string& text);
    bool Char(unsigned char c);
    bool KeyDown(unsigned key, bool shift, bool ctrl);
    bool MouseDown(int x, int y, bool shift); // the field is enabled and focused by now
    bool MouseMove(int x, int y);
    bool MouseUp(int x, int y);
    void SelectAll();                    // focus gain and double click
    void ClearSelection() { FSelStart = 0; FSelLength = 0; }

    int CaretIndexAt(int x) const;
    void UpdateVisibleRange();

    // The drawing: the three pieces of the visible text (updates the visible range
    // first), where the drawn text starts for a total width, and the caret's x.
    TPrintStrings BuildPrintStrings();
    int TextStart(int total) const;
    int CaretX(int textStart) const;

private:
    int TextWidth(const std::string& s) const { return textWidth_(s); }
    bool Fits(int first, int last) const;
    void RemoveSelection();
    void Paste();
    int DragIndex(int x) const;
    void SelectToAnchor(int a, int x);

    TextWidthFunction textWidth_;
    BeepFunction beep_;
    EditClipboard* clipboard_;
};

} // namespace kit
