#pragma once
// The wizard window: its layout, start-up, fade-in and the page flow that
// drives the engine.
#include <functional>
#include <string>

#include "engine/installer.h"
#include "engine/installer_ui.h"
#include "forms/form.h"
#include "forms/stdctrls.h"
#include "kit/TarnControls.h"
#include "kit/TarnNLButton.h"
#include "kit/TarnNLControls.h"
#include "kit/TarnNLEdit.h"
#include "kit/TarnNLProgressBar.h"

namespace wizard {

// What the wizard asks of the world outside its window. The program uses the
// real dialogs; tests put a script in their place.
struct WizardServices {
    std::function<int(const std::string& header, const std::string& text, int iconKind, int buttonSet)>
        ShowMessageDlg;
    // The folder picker; false when the user cancels.
    std::function<bool(std::string& folder)> SelectDirectory;
    static WizardServices Real();
};

class TfrmMain : public forms::TForm, private setup::InstallerUI {
public:
    explicit TfrmMain(forms::TComponent* owner, WizardServices services = WizardServices::Real());

    // The layout's components.
    forms::TPanel* TopPanel = nullptr;
    forms::TLabel* ProgramLabel = nullptr;
    forms::TPanel* ButtonPanel = nullptr;
    forms::TLabel* Label8 = nullptr;
    kit::TTarnNLButton* Previous_Button = nullptr;
    kit::TTarnNLButton* Next_Button = nullptr;
    kit::TTarnNLButton* Storno_Button = nullptr;
    kit::TTarnNLButton* Finish_Button = nullptr;
    forms::TPanel* Left_Panel = nullptr;
    forms::TImage* Image1 = nullptr;
    kit::TTarnGradientPanel* Welcome_Panel = nullptr;
    forms::TLabel* Label1 = nullptr;
    forms::TLabel* Label6 = nullptr;
    forms::TLabel* Label7 = nullptr;
    kit::TTarnGradientPanel* Licence_Panel = nullptr;
    forms::TLabel* Label5 = nullptr;
    forms::TShape* Shape1 = nullptr;
    forms::TMemo* LicenceMemo = nullptr;
    kit::TTarnNLCheckBox* SouhlasimCheckBox = nullptr;
    forms::TLabel* Label10 = nullptr;
    kit::TTarnGradientPanel* Destination_Folder_Panel = nullptr;
    forms::TLabel* Label2 = nullptr;
    kit::TTarnNLEdit* Edit1 = nullptr;
    kit::TTarnNLButton* DestinationFolderButton = nullptr;
    kit::TTarnGradientPanel* Progress_Panel = nullptr;
    forms::TLabel* Label3 = nullptr;
    forms::TLabel* ProgressLabel = nullptr;
    kit::TTarnNLProgressBar* ProgressBar1 = nullptr;
    forms::TTimer* Timer2 = nullptr;

    // State shared by the pages and the engine.
    int FPageIndex = 0;
    int FAlpha = 0;
    bool FCreateShortcuts = false;
    setup::Installer& Engine() { return engine_; }

    // Event handlers.
    void FormCreate(forms::TComponent* sender);
    void FormShow(forms::TComponent* sender);
    void Timer2Timer(forms::TComponent* sender);
    void Next_ButtonClick(forms::TComponent* sender);
    void Previous_ButtonClick(forms::TComponent* sender);
    void Storno_ButtonClick(forms::TComponent* sender);
    void Finish_ButtonClick(forms::TComponent* sender);
    void SouhlasimCheckBoxClick(forms::TComponent* sender);
    void Label10Click(forms::TComponent* sender);
    void DestinationFolderButtonClick(forms::TComponent* sender);

    kit::TTarnGradientPanel* Page(int index) const;

private:
    void BuildLayout();
    void ShowPage(kit::TTarnGradientPanel* page);
    void ProposeDestination();
    void CheckFolderAndInstall();
    void ShowInstallationEnd();

    // How the engine reaches the user.
    int ShowMessageDlg(const std::string& header, const std::string& text, int iconKind, int buttonSet) override;
    void SetProgressPosition(int position) override;
    void RepaintNow() override;
    void SetStatusText(const std::string& text) override;
    void ProcessMessages() override;

    WizardServices services_;
    setup::Installer engine_;
};

} // namespace wizard
