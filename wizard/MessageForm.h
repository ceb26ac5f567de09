#pragma once
// The installer's own message dialog: black title strip, grey-to-white middle
// with an icon and the text, black bottom strip with one to three buttons.
#include <string>

#include "forms/form.h"
#include "forms/stdctrls.h"
#include "kit/TarnControls.h"
#include "kit/TarnNLButton.h"

namespace wizard {

class TfrmMessage : public forms::TForm {
public:
    TfrmMessage(forms::TComponent* owner, const std::string& header, const std::string& text, int iconKind,
                int buttonSet);

    forms::TPanel* Panel1 = nullptr;
    forms::TLabel* HeaderLabel = nullptr;
    forms::TPanel* LeftPanel = nullptr;
    forms::TPanel* RightPanel = nullptr;
    forms::TPanel* BottomPanel = nullptr;
    kit::TTarnGradientPanel* CenterPanel = nullptr;
    forms::TImage* PictureImage = nullptr;
    forms::TLabel* MessageLabel = nullptr;

    void FormCreate(forms::TComponent* sender);
    void ButtonClick(forms::TComponent* sender);
    void FormClose(forms::TComponent* sender, forms::TCloseAction& action);

private:
    void BuildLayout();

    std::string FHeader, FText;
    int FIconKind, FButtonSet;
};

// Shows the dialog modally, centred over the wizard window; returns the modal
// result of the button pressed. The dialog frees itself after closing.
int ShowMessageDlg(const std::string& header, const std::string& text, int iconKind, int buttonSet);

// The dialog for one message, built and placed but not shown (for tests).
TfrmMessage* CreateMessageDlg(const std::string& header, const std::string& text, int iconKind, int buttonSet);

} // namespace wizard
