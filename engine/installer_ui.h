#pragma once
// How the engine reaches the person installing. The wizard implements it;
// engine tests answer with a script.
#include <string>

namespace setup {

// Icon kinds and button sets of the message dialog.
enum IconKind { kIconNone = 0, kIconError = 16, kIconQuestion = 32, kIconWarning = 48, kIconInformation = 64 };
enum ButtonSet { kButtonsOk = 0, kButtonsOkCancel = 1, kButtonsAbortRetryIgnore = 2, kButtonsYesNoCancel = 3,
                 kButtonsYesNo = 4, kButtonsRetryIgnoreNo = 5 };
// Modal results.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

class InstallerUI {
public:
    virtual ~InstallerUI() = default;
    // Shows the modal message dialog; returns the modal result of the button pressed.
    virtual int ShowMessageDlg(const std::string& header, const std::string& text, int iconKind,
                               int buttonSet) = 0;
    // The progress bar's position (the bar limits it to 0..100).
    virtual void SetProgressPosition(int position) = 0;
    // Carries out the window's pending painting at once.
    virtual void RepaintNow() = 0;
    // The status text on the progress page.
    virtual void SetStatusText(const std::string& text) = 0;
    // Lets the application's pending messages through.
    virtual void ProcessMessages() = 0;
};

} // namespace setup
