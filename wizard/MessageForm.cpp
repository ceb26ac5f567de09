/*
 * Builds the installer's message dialog entirely in code. The constructor lays out the fixed
 * strips, the gradient middle, the picture and the text label. The OnCreate handler, FormCreate,
 * then fills in the captions, loads the icon and creates the buttons for the chosen set. Each
 * button's Tag holds the modal result that ButtonClick reports, and FormClose frees the form.
 * CreateMessageDlg builds and places a dialog, and ShowMessageDlg also runs it modally.
 */
#include "wizard/MessageForm.h"

#include <windows.h>

#include "forms/application.h"

namespace wizard {

using namespace forms;
using namespace kit;

namespace {

struct ButtonSpec {
    const char* caption;
    int left;
    int result;
};

// The buttons of each set, left to right.
std::vector<ButtonSpec> ButtonsOf(int buttonSet) {
    // Lefts are pixel positions inside the bottom strip, where FormCreate gives every button a
    // width of 87. An unknown set returns an empty list, so the dialog gets no buttons at all.
    switch (buttonSet) {
    case 0: return {{"OK", 132, mrOk}};
    case 1: return {{"OK", 78, mrOk}, {"Storno", 184, mrCancel}};
    case 2: return {{"Zrušit", 33, mrAbort}, {"Opakovat", 139, mrRetry}, {"Ignorovat", 246, mrIgnore}};
    case 3: return {{"Ano", 33, mrYes}, {"Ne", 139, mrNo}, {"Storno", 246, mrCancel}};
    case 4: return {{"Ano", 78, mrYes}, {"Ne", 184, mrNo}};
    case 5: return {{"Opakovat", 33, mrRetry}, {"Ignorovat", 139, mrIgnore}, {"Ne", 246, mrCancel}};
    default: return {};
    }
}

const wchar_t* StockIconOf(int iconKind) {
    // Only kinds 16, 32, 48 and 64 map to a system stock icon. Any other nonzero kind returns
    // null, so no icon is loaded, but the text stays at its indented left of 70.
    switch (iconKind) {
    case 16: return IDI_HAND;
    case 32: return IDI_QUESTION;
    case 48: return IDI_EXCLAMATION;
    case 64: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// Bounds are set before the alignment, so they still supply the strip's thickness across the
// aligned side.
TPanel* Strip(TfrmMessage* form, TAlign align, int left, int top, int width, int height) {
    TPanel* p = new TPanel(form);
    p->SetParent(form);
    p->SetBounds(left, top, width, height);
    p->SetAlign(align);
    p->SetBevelOuter(bvNone);
    p->SetColor(clBtnText);
    return p;
}

} // namespace

TfrmMessage::TfrmMessage(TComponent* owner, const std::string& header, const std::string& text, int iconKind,
                         int buttonSet)
    : TForm(owner), FHeader(header), FText(text), FIconKind(iconKind), FButtonSet(buttonSet) {
    BuildLayout();
}

void TfrmMessage::BuildLayout() {
    SetBorderStyle(bsNone);
    // These 367 by 130 pixels are repeated in CreateMessageDlg, so a size change must be made in
    // both places.
    SetClientSize(367, 130);
    SetColor(clBtnFace);
    TFont font;
    font.Name = "MS Sans Serif";
    font.Height = 11;
    SetFont(font);
    OnCreate = [this](TComponent* s) { FormCreate(s); };
    OnClose = [this](TComponent* s, TCloseAction& a) { FormClose(s, a); };

    Panel1 = Strip(this, alTop, 0, 0, 367, 26);
    HeaderLabel = new TLabel(this);
    HeaderLabel->SetParent(Panel1);
    HeaderLabel->SetLeft(11);
    HeaderLabel->SetTop(6);
    TFont headerFont = font;
    headerFont.Color = clWhite;
    headerFont.Style = fsBold;
    HeaderLabel->SetFont(headerFont);
    HeaderLabel->SetTransparent(true);

    // The bottom strip starts at 92, which is 130 minus its 38 pixels of height. The 1-pixel side
    // strips cover the 66 pixels between the top and bottom strips, and CenterPanel's alClient
    // fills the 365 pixels left between them.
    BottomPanel = Strip(this, alBottom, 0, 92, 367, 38);
    LeftPanel = Strip(this, alLeft, 0, 26, 1, 66);
    RightPanel = Strip(this, alRight, 366, 26, 1, 66);

    CenterPanel = new TTarnGradientPanel(this);
    CenterPanel->SetParent(this);
    CenterPanel->SetBounds(1, 26, 365, 66);
    CenterPanel->SetAlign(alClient);
    CenterPanel->SetBevelOuter(bvNone);
    CenterPanel->SetGradientColor1(0x888888);
    CenterPanel->SetFillGradient(true);

    PictureImage = new TImage(this);
    PictureImage->SetParent(CenterPanel);
    PictureImage->SetBounds(10, 15, 32, 32);
    PictureImage->SetTransparent(true);

    MessageLabel = new TLabel(this);
    MessageLabel->SetParent(CenterPanel);
    MessageLabel->SetLeft(70);
    MessageLabel->SetTop(15);
    MessageLabel->SetTransparent(true);
}

void TfrmMessage::FormCreate(TComponent*) {
    HeaderLabel->SetCaption(FHeader);
    MessageLabel->SetCaption(FText);

    // With kind 0 the text moves to the picture's left of 10, taking over the empty icon space.
    if (FIconKind == 0) {
        MessageLabel->SetLeft(PictureImage->Left());
    } else if (const wchar_t* stock = StockIconOf(FIconKind)) {
        PictureImage->Picture().SetIcon(LoadIconW(nullptr, stock));
        PictureImage->SetBounds(PictureImage->Left(), PictureImage->Top(), 32, 32);
        PictureImage->PictureChanged();
    }

    for (const ButtonSpec& spec : ButtonsOf(FButtonSet)) {
        // The parent comes before the look: the look depends on it.
        TTarnNLButton* b = new TTarnNLButton(this);
        b->SetParent(BottomPanel);
        b->SetButtonType(btXP);
        b->SetCaption(spec.caption);
        b->SetBounds(spec.left, 8, 87, 23);
        // ButtonClick reads the Tag back as the modal result.
        b->Tag = spec.result;
        b->OnClick = [this](TComponent* s) { ButtonClick(s); };
    }
}

void TfrmMessage::ButtonClick(TComponent* sender) {
    // Senders that are not buttons are ignored, and no result is set for them.
    if (auto* button = dynamic_cast<TTarnNLButton*>(sender)) SetModalResult(button->Tag);
}

// With caFree the form frees itself after closing, so callers do not delete it.
void TfrmMessage::FormClose(TComponent*, TCloseAction& action) { action = caFree; }

TfrmMessage* CreateMessageDlg(const std::string& header, const std::string& text, int iconKind, int buttonSet) {
    TfrmMessage* dialog = Create<TfrmMessage>(Application(), header, text, iconKind, buttonSet);
    // Centred over the wizard window, never above or left of the screen's origin.
    if (TForm* main = Application()->MainForm(); main && main != dialog) {
        // For example, a main form at left 100 and 600 wide gives 100 + (600 - 367) / 2 = 216.
        int left = main->Left() + (main->Width() - 367) / 2;
        int top = main->Top() + (main->Height() - 130) / 2;
        if (left < 0) left = 0;
        if (top < 0) top = 0;
        dialog->SetBounds(left, top, 367, 130);
    } else {
        // Used when there is no main form or the dialog is itself the main form, in which case it
        // is centred on the screen.
        dialog->SetBounds((Screen()->Width() - 367) / 2, (Screen()->Height() - 130) / 2, 367, 130);
    }
    return dialog;
}

int ShowMessageDlg(const std::string& header, const std::string& text, int iconKind, int buttonSet) {
    return CreateMessageDlg(header, text, iconKind, buttonSet)->ShowModal();
}

} // namespace wizard
