/*
 * A single-line edit box that keeps its text, caret and selection in FModel and adapts the window
 * to it. WndProc hands mouse, character and key messages to the model and repaints when a call
 * reports a change. The model measures text through GetTextWidth and reaches the system clipboard
 * through the nested Clipboard adaptor. Paint fills the background, draws the chosen outline, then
 * draws the model's text pieces and places the caret.
 */
#include "kit/TarnNLEdit.h"

#include <windowsx.h>

#include <initializer_list>

#include "forms/clipboard.h"
#include "kit/nl_background.h"
#include "os/text.h"

namespace kit {

using namespace forms;

namespace {

// GetKeyState sets the high bit while the key is down, which makes the result negative.
bool KeyHeld(int key) { return ::GetKeyState(key) < 0; }

EditAlignment ModelAlignment(TAlignment a) {
    switch (a) {
    case taRightJustify: return EditAlignment::taRightJustify;
    case taCenter: return EditAlignment::taCenter;
    case taLeftJustify: break;
    }
    return EditAlignment::taLeftJustify;
}

// MoveTo the first point, LineTo each further one.
void DrawPath(TCanvas& canvas, TColor color, std::initializer_list<POINT> points) {
    canvas.Pen = TPen{color};
    const POINT* p = points.begin();
    canvas.MoveTo(p->x, p->y);
    for (++p; p != points.end(); ++p) canvas.LineTo(p->x, p->y);
}

// A typed UTF-16 character as the field's 8-bit text holds it; false when
// cp1250 has no such character.
bool ToTextChar(WPARAM code, unsigned char& out) {
    const wchar_t wide = static_cast<wchar_t>(code);
    char narrow = 0;
    BOOL usedDefault = FALSE;
    // WC_NO_BEST_FIT_CHARS turns a character without an exact match into the default character
    // rather than a look-alike, and usedDefault then rejects it.
    const int n = ::WideCharToMultiByte(os::kTextCodePage, WC_NO_BEST_FIT_CHARS, &wide, 1, &narrow, 1, nullptr,
                                        &usedDefault);
    if (n != 1 || usedDefault) return false;
    out = static_cast<unsigned char>(narrow);
    return true;
}

} // namespace

// The system clipboard, plain text.
class TTarnNLEdit::Clipboard : public EditClipboard {
public:
    bool HasText() override { return forms::Clipboard()->HasText(); }
    std::string GetText() override { return forms::Clipboard()->AsText(); }
    void SetText(const std::string& text) override { forms::Clipboard()->SetAsText(text); }
};

// FModel takes its clipboard pointer from FClipboard, so FClipboard must be initialised first,
// which C++ ties to declaration order.
TTarnNLEdit::TTarnNLEdit(TComponent* owner)
    : TCustomControl(owner),
      FClipboard(std::make_unique<Clipboard>()),
      FModel([this](const std::string& text) { return GetTextWidth(text); }, [] { ::MessageBeep(0); },
             FClipboard.get()) {
    SetBounds(Left(), Top(), 185, 41);
    SetCursor(crIBeam);
}

// Defined here, where Clipboard is a complete type, so the unique_ptr can destroy it.
TTarnNLEdit::~TTarnNLEdit() = default;

void TTarnNLEdit::SetText(const std::string& value) {
    // Caret and selection stay: the next focus gain selects all.
    if (FModel.SetText(value)) Invalidate();
}

void TTarnNLEdit::SetAlignment(TAlignment value) {
    // The model's alignment is updated only when the property really changed.
    if (SetAndInvalidate(*this, FAlignment, value)) FModel.Alignment = ModelAlignment(value);
}

void TTarnNLEdit::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    control_style_ = (control_style_ | csOpaque | csSetCaption) & ~csAcceptsControls;
}

// Outside painting the canvas is an off-screen one: mouse hits measure there.
int TTarnNLEdit::GetTextWidth(const std::string& text) {
    TCanvas& canvas = Canvas();
    canvas.Font = Font();
    return canvas.TextWidth(text);
}

int TTarnNLEdit::GetTextHeight() {
    TCanvas& canvas = Canvas();
    canvas.Font = Font();
    return canvas.TextHeight("Wg");
}

EditModel& TTarnNLEdit::SizedModel() {
    // Copies the current size in before every geometry-dependent model call, so the model never
    // works with a stale size.
    FModel.Width = Width();
    FModel.Height = Height();
    return FModel;
}

int TTarnNLEdit::CaretIndexAt(int x) { return SizedModel().CaretIndexAt(x); }

void TTarnNLEdit::UpdateVisibleRange() { SizedModel().UpdateVisibleRange(); }

void TTarnNLEdit::InitCaret() {
    // Creates a one-pixel caret as tall as the text; if creation fails it is neither placed nor
    // shown, and PaintText later moves it to the model's position.
    if (!::CreateCaret(handle_, nullptr, 1, GetTextHeight())) return;
    ::SetCaretPos(2, 2);
    ::ShowCaret(handle_);
}

void TTarnNLEdit::WndProc(TMessage& m) {
    const int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
        TCustomControl::WndProc(m);
        if (!Enabled()) return;
        if (!Focused()) SetFocus(); // selects all at once; the press below replaces that
        if (SizedModel().MouseDown(x, y, KeyHeld(VK_SHIFT))) Invalidate();
        return;
    case WM_MOUSEMOVE:
        TCustomControl::WndProc(m);
        if (SizedModel().MouseMove(x, y)) Invalidate();
        return;
    case WM_LBUTTONUP:
        TCustomControl::WndProc(m);
        if (SizedModel().MouseUp(x, y)) Invalidate();
        return;
    case WM_LBUTTONDBLCLK:
        TCustomControl::WndProc(m);
        if (!Enabled()) return;
        FModel.SelectAll();
        Invalidate();
        return;
    case WM_SETFOCUS:
        TCustomControl::WndProc(m);
        InitCaret();
        FModel.SelectAll();
        Invalidate();
        return;
    case WM_KILLFOCUS:
        TCustomControl::WndProc(m);
        ::HideCaret(handle_);
        ::DestroyCaret();
        // The caret is destroyed here and the selection dropped, so both are rebuilt on the next
        // focus gain.
        FModel.ClearSelection();
        Invalidate();
        return;
    case WM_CHAR: {
        unsigned char c = 0;
        // Characters the text code page cannot hold are dropped before reaching the model, and
        // WM_CHAR never goes to the base handler.
        if (ToTextChar(m.WParam, c) && SizedModel().Char(c)) Invalidate();
        return;
    }
    case WM_KEYDOWN:
        // Keys go to the model only, with the current Shift and Ctrl state, and never reach the
        // base handler.
        if (SizedModel().KeyDown(static_cast<unsigned>(m.WParam), KeyHeld(VK_SHIFT), KeyHeld(VK_CONTROL)))
            Invalidate();
        return;
    case WM_PASTE:
        DefaultHandler(m); // pasting is Ctrl+V's
        return;
    case WM_MOVE:
        TCustomControl::WndProc(m);
        if (FTransparent) Invalidate(); // the picture behind depends on the position
        return;
    case WM_ERASEBKGND:
        m.Result = 1;
        return;
    case CM_WANTSPECIALKEY:
        TCustomControl::WndProc(m);
        // Result 1 marks Left and Right as keys this control handles itself.
        if (m.WParam == VK_LEFT || m.WParam == VK_RIGHT) m.Result = 1;
        return;
    default:
        TCustomControl::WndProc(m);
        return;
    }
}

void TTarnNLEdit::Paint() {
    if (!FTransparent || (ComponentState() & csDesigning)) FillControl(Canvas(), *this, Color());
    DrawBackground();
    if (FOutline != otNone) DrawOutline();
    PaintText();
}

void TTarnNLEdit::DrawBackground() {
    DrawControlBackground(*this, Canvas(), FImage, FTransparent, {FDisabledColor, FFocusedColor, Color(), Color()});
}

void TTarnNLEdit::DrawOutline() {
    TCanvas& canvas = Canvas();
    const int w = Width(), h = Height();
    switch (FOutline) {
    case otSimpleSingle:
        DrawPath(canvas, clBlack, {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}});
        break;
    case otSimpleDouble:
        DrawPath(canvas, clBlack, {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}});
        DrawPath(canvas, clBlack, {{1, 1}, {w - 2, 1}, {w - 2, h - 2}, {1, h - 2}, {1, 1}});
        break;
    case otSimpleShaded:
        // A silver frame shifted one pixel down and right is drawn first, then a black frame on
        // top, so the silver shows as a shadow on the right and bottom.
        DrawPath(canvas, clSilver, {{1, 1}, {w - 1, 1}, {w - 1, h - 1}, {1, h - 1}, {1, 1}});
        DrawPath(canvas, clBlack, {{0, 0}, {w - 2, 0}, {w - 2, h - 2}, {0, h - 2}, {0, 0}});
        break;
    case ot3D: {
        RECT r{0, 0, w, h};
        ::DrawEdge(canvas.Handle(), &r, EDGE_SUNKEN, BF_RECT);
        break;
    }
    case ot3dSmooth:
        DrawPath(canvas, 0x646464, {{0, 0}, {w - 1, 0}});
        DrawPath(canvas, 0xC8C8C8, {{w - 1, 0}, {w - 1, h - 1}, {0, h - 1}});
        DrawPath(canvas, 0x646464, {{0, h - 1}, {0, 0}});
        DrawPath(canvas, clBtnFace, {{1, 1}, {w - 2, 1}, {w - 2, h - 2}, {1, h - 2}, {1, 1}});
        break;
    case otNone: break;
    }
}

void TTarnNLEdit::PaintText() {
    TCanvas& canvas = Canvas();
    // The caret is hidden while the text is drawn and is shown again only when focused.
    if (handle_) ::HideCaret(handle_);
    canvas.Font = Font();
    EditModel& model = SizedModel();
    const TPrintStrings pieces = model.BuildPrintStrings();
    int total = 0;
    for (const TPrintString& p : pieces) total += p.Width;
    // The model positions the summed piece widths according to its alignment, which gives the x of
    // the first piece.
    const int x0 = model.TextStart(total);
    const int m = model.Margin;
    for (const TPrintString& p : pieces) {
        if (p.Text.empty()) continue;
        if (p.Selected) {
            canvas.Brush = TBrush{FHighlightColor};
            canvas.Font.Color = clWhite;
        } else {
            canvas.Font.Color = Font().Color;
        }
        canvas.Realize();
        ::SetBkMode(canvas.Handle(), p.Selected ? OPAQUE : TRANSPARENT);
        // Each piece starts at its offset from x0 and is clipped at the right and bottom margins.
        RECT r{x0 + p.Offset, m, Width() - m, Height() - m};
        // DrawTextW needs UTF-16, so the 8-bit text is widened first; DT_NOPREFIX shows &
        // literally.
        const std::wstring text = os::Widen(p.Text);
        ::DrawTextW(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &r,
                    DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The caret goes to the model's x for it, at the top margin.
    if (handle_ && Focused()) {
        ::SetCaretPos(model.CaretX(x0), m);
        ::ShowCaret(handle_);
    }
}

} // namespace kit
