// The wizard window driven through its handlers, with the dialogs and the
// folder picker answered by a script, against real files under Wine.
#include <gtest/gtest.h>

#include <windows.h>

#include <deque>

#include "engine/destination.h"
#include "engine/errors.h"
#include "engine/setup_file.h"
#include "forms/application.h"
#include "os/files.h"
#include "os/text.h"
#include "test_support.h"
#include "wizard/Main.h"

using namespace testwin;
using wizard::TfrmMain;

namespace {

// One dialog as the wizard's message service received it.
struct Shown {
    std::string header, text;
    int icon, buttons;
};

// installer_ holds the package and is set as the installer folder, and target_ takes the
// destinations. The destructor drains the thread's message queue. A WM_QUIT posted by one test
// would otherwise still be waiting in the next.
class PageFlowTest : public testing::Test {
protected:
    PageFlowTest() : installer_("wiz"), target_("wizdest") { setup::SetInstallerFolder(installer_.path() + "\\"); }
    ~PageFlowTest() override {
        delete form_;
        setup::SetInstallerFolder("");
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // The services replace real dialogs. Messages are recorded in shown_ and answered from
    // answers_, with 1 once the answers run out. The folder picker returns picked_, and an empty
    // picked_ acts as a cancelled picker.
    void MakeForm() {
        wizard::WizardServices s;
        s.ShowMessageDlg = [this](const std::string& h, const std::string& t, int i, int b) {
            shown_.push_back({h, t, i, b});
            if (answers_.empty()) return 1;
            const int a = answers_.front();
            answers_.pop_front();
            return a;
        };
        s.SelectDirectory = [this](std::string& folder) {
            if (picked_.empty()) return false;
            folder = picked_;
            return true;
        };
        form_ = forms::Create<TfrmMain>(forms::Application(), s);
    }
    // The default keys turn shortcuts off with ICON=0, and readme.txt goes into the "doc"
    // subfolder. Calling this again rewrites SETUP.LST and SETUP.PKG in place, so handlers run
    // afterwards read the new list.
    void Package(const std::string& keys = "AppTitle=Účetní doplněk\nAppEXE=app.exe\nICON=0\n") {
        BuildPackage(installer_.path(), {{"app.exe", "(AppPath)", "", false, "program"},
                                         {"readme.txt", "(AppPath)", "doc", false, "čti"}},
                     keys);
    }
    // Page 3 with the destination typed in.
    void GoToDestination(const std::string& folder) {
        // Shows page 1, moves to page 2, checks the agreement box through its label, and moves on
        // to page 3 before typing the folder. shown_ is cleared so that each test indexes only the
        // dialogs of its own steps.
        form_->FormShow(form_);
        form_->Next_ButtonClick(form_);
        form_->Label10Click(form_);
        form_->Next_ButtonClick(form_);
        form_->Edit1->SetText(folder);
        shown_.clear();
    }
    // The dialog shown as message `i`: header, text, icon kind and button set.
    void ExpectShown(size_t i, const std::string& header, const std::string& text, int icon, int buttons) {
        ASSERT_LT(i, shown_.size());
        EXPECT_EQ(shown_[i].header, header);
        EXPECT_EQ(shown_[i].text, text);
        EXPECT_EQ(shown_[i].icon, icon);
        EXPECT_EQ(shown_[i].buttons, buttons);
    }
    // Pages are numbered 1 to 4, matching FPageIndex.
    bool Visible(int page) const { return form_->Page(page)->Visible(); }
    int VisiblePages() const {
        int n = 0;
        for (int i = 1; i <= 4; ++i) n += Visible(i);
        return n;
    }
    void ExpectButtons(bool previous, bool next, bool storno, bool finish) {
        EXPECT_EQ(form_->Previous_Button->Enabled(), previous);
        EXPECT_EQ(form_->Next_Button->Enabled(), next);
        EXPECT_EQ(form_->Storno_Button->Visible(), storno);
        EXPECT_EQ(form_->Finish_Button->Visible(), finish);
    }

    ScratchFolder installer_, target_;
    TfrmMain* form_ = nullptr;
    std::vector<Shown> shown_;
    std::deque<int> answers_;
    std::string picked_;
};

// Both captions take AppTitle, and the program caption keeps a trailing space. On page 1, Previous
// is disabled, Next enabled, Storno shown and Finish hidden.
TEST_F(PageFlowTest, StartShowsTheWelcomePageWithTheTitle) {
    Package();
    MakeForm();
    form_->FormShow(form_);
    EXPECT_EQ(form_->FPageIndex, 1);
    EXPECT_TRUE(Visible(1));
    EXPECT_EQ(VisiblePages(), 1);
    EXPECT_EQ(form_->ProgramLabel->Caption(), "Instalace - Účetní doplněk ");
    EXPECT_EQ(form_->Label1->Caption(), "Vítejte při instalaci programu:  Účetní doplněk");
    EXPECT_FALSE(form_->FCreateShortcuts);
    EXPECT_TRUE(shown_.empty());
    ExpectButtons(false, true, true, false);
}

// A missing key, an empty value and "1" turn shortcuts on. " 1", "0" and any other text turn them
// off, so this value is not trimmed. A fresh form is built for each case because the switch is
// read in FormShow.
TEST_F(PageFlowTest, TheIconSwitch) {
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"ICON=\n", true}, {"ICON=1\n", true}, {"ICON= 1\n", false}, {"ICON=0\n", false}, {"ICON=yes\n", false}};
    for (const auto& [keys, expected] : cases) {
        Package(keys);
        delete form_;
        MakeForm();
        form_->FormShow(form_);
        EXPECT_EQ(form_->FCreateShortcuts, expected) << keys;
    }
}

// A three-byte package fails the check. One error dialog is shown, and a WM_QUIT is found waiting
// in the message queue.
TEST_F(PageFlowTest, ADamagedPackageEndsTheProgram) {
    Package();
    WriteFileBytes(installer_ / "SETUP.PKG", "cut");
    MakeForm();
    form_->FormShow(form_);
    ASSERT_EQ(shown_.size(), 1u);
    ExpectShown(0, "Chyba", "Instalační soubory jsou poškozeny,\r\nnelze pokračovat v instalaci.", 16, 0);
    MSG m;
    EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// Without Package there is no list, so FormShow throws file-not-found. Page 1 stays visible with
// its design-time captions, and shortcuts stay off.
TEST_F(PageFlowTest, NoListKeepsTheDesignCaptions) {
    MakeForm();
    try {
        form_->FormShow(form_);
        FAIL() << "no error";
    } catch (const setup::EInOutError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
    EXPECT_TRUE(Visible(1));
    EXPECT_EQ(form_->ProgramLabel->Caption(), "Instalace");
    EXPECT_EQ(form_->Label1->Caption(), "Vítejte při instalaci programu:  ");
    EXPECT_FALSE(form_->FCreateShortcuts);
}

// Next stays disabled on page 2 until the agreement box is checked. Each click on Label10 flips
// the box, and Next follows it.
TEST_F(PageFlowTest, TheLicenceCheckBoxGatesNext) {
    Package();
    MakeForm();
    form_->FormShow(form_);
    form_->Next_ButtonClick(form_);
    EXPECT_EQ(form_->FPageIndex, 2);
    EXPECT_TRUE(Visible(2));
    EXPECT_EQ(VisiblePages(), 1);
    ExpectButtons(true, false, true, false);

    form_->Label10Click(form_);
    EXPECT_TRUE(form_->SouhlasimCheckBox->Checked());
    EXPECT_TRUE(form_->Next_Button->Enabled());
    form_->Label10Click(form_);
    EXPECT_FALSE(form_->SouhlasimCheckBox->Checked());
    EXPECT_FALSE(form_->Next_Button->Enabled());
    // The box toggled by its own click, then the handler follows it.
    form_->SouhlasimCheckBox->SetChecked(true);
    form_->SouhlasimCheckBoxClick(form_->SouhlasimCheckBox);
    EXPECT_TRUE(form_->Next_Button->Enabled());

    // Forward unchecks the box but leaves Next enabled; back again disables it.
    form_->Next_ButtonClick(form_);
    EXPECT_EQ(form_->FPageIndex, 3);
    EXPECT_FALSE(form_->SouhlasimCheckBox->Checked());
    ExpectButtons(true, true, true, false);
    form_->Previous_ButtonClick(form_);
    EXPECT_EQ(form_->FPageIndex, 2);
    EXPECT_FALSE(form_->SouhlasimCheckBox->Checked());
    ExpectButtons(true, false, true, false);
    form_->Previous_ButtonClick(form_);
    EXPECT_TRUE(Visible(1));
    ExpectButtons(false, true, true, false);
}

// The DEFAULTDIR value is trimmed (" Složka " becomes "Složka") and appended to the program files
// base. When that base is empty, "C:" is used instead.
TEST_F(PageFlowTest, TheProposedFolder) {
    Package("AppTitle=Doplněk\nDEFAULTDIR= Složka \n");
    MakeForm();
    form_->FormShow(form_);
    form_->Next_ButtonClick(form_);
    form_->Next_ButtonClick(form_);
    EXPECT_EQ(form_->Label2->Caption(), "Zadejte cílový adresář:");
    const std::string base = setup::GetProgramFilesBase();
    EXPECT_EQ(form_->Edit1->Text(), (base.empty() ? "C:" : base) + "\\Složka");

    // Without DEFAULTDIR the title names the folder, untrimmed.
    Package("AppTitle= Doplněk\n");
    form_->Previous_ButtonClick(form_);
    form_->Next_ButtonClick(form_);
    EXPECT_EQ(form_->Edit1->Text(), (base.empty() ? "C:" : base) + "\\ Doplněk");

    // POHODA wanted but not installed: the field stays empty and Next says so.
    Package("AppTitle=Doplněk\nPOHODADIR=1\n");
    form_->Previous_ButtonClick(form_);
    form_->Next_ButtonClick(form_);
    EXPECT_EQ(form_->Label2->Caption(), "Zadejte cílový adresář (adresář aplikace POHODA):");
    EXPECT_EQ(form_->Edit1->Text(), "");
    form_->Next_ButtonClick(form_);
    ASSERT_EQ(shown_.size(), 1u);
    ExpectShown(0, "Setup", "Je nutno zadat cílový adresář!", 48, 0);
    EXPECT_EQ(form_->FPageIndex, 3);
    EXPECT_TRUE(Visible(3));
}

// The key is written in the 32-bit registry view. Remove's destructor deletes it even when a
// failed assertion leaves the test early. POHODADIR " 1 " with blanks still counts as set, unlike
// the ICON value.
TEST_F(PageFlowTest, AnInstalledPohodaProposesItsFolder) {
    // Written where a 32-bit POHODA writes it, and removed again.
    const wchar_t* key = L"SOFTWARE\\StormWare\\Pohoda\\2009";
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &k,
                              nullptr), ERROR_SUCCESS);
    const std::wstring folder = os::Widen("C:\\Účetnictví\\POHODA");
    RegSetValueExW(k, L"TargetDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
    struct Remove {
        const wchar_t* key;
        ~Remove() { RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY, 0); }
    } remove{key};

    Package("AppTitle=Doplněk\nPOHODADIR= 1 \n");
    MakeForm();
    form_->FormShow(form_);
    form_->Next_ButtonClick(form_);
    form_->Next_ButtonClick(form_);
    EXPECT_EQ(form_->Label2->Caption(), "Zadejte cílový adresář (adresář aplikace POHODA):");
    EXPECT_EQ(form_->Edit1->Text(), "C:\\Účetnictví\\POHODA");
}

// mrNo to the create question keeps page 3 and creates nothing. mrYes creates the folder and
// installs, and the success dialog follows the question as message 1. The progress bar ends at
// 100, only Finish is left, and the cursor is back to default.
TEST_F(PageFlowTest, AMissingFolderIsCreatedOnRequestAndInstalled) {
    Package();
    MakeForm();
    const std::string folder = target_ / "nová složka";
    GoToDestination(folder);

    answers_ = {setup::mrNo};
    form_->Next_ButtonClick(form_);
    ASSERT_EQ(shown_.size(), 1u);
    ExpectShown(0, "Setup", "Adresář neexistuje. Chcete jej vytvořit ?", 0, 4);
    EXPECT_EQ(form_->FPageIndex, 3);
    EXPECT_EQ(form_->Edit1->Text(), folder);
    EXPECT_FALSE(Exists(folder));

    shown_.clear();
    answers_ = {setup::mrYes};
    form_->Next_ButtonClick(form_);
    ASSERT_EQ(shown_.size(), 2u);
    ExpectShown(1, "Setup", "Aplikace byla úspěšně nainstalována.", 0, 0);
    EXPECT_EQ(ReadFileBytes(folder + "\\app.exe"), "program");
    EXPECT_EQ(ReadFileBytes(folder + "\\doc\\readme.txt"), "čti");
    EXPECT_TRUE(Visible(4));
    EXPECT_EQ(form_->ProgressBar1->Position(), 100);
    ExpectButtons(false, false, false, true);
    EXPECT_EQ(forms::Screen()->Cursor(), forms::crDefault);
}

// Two missing levels: after the mrYes answer, the error dialog is message 1 and page 3 stays. A
// name of only blanks is not treated as empty, unlike "" in TheProposedFolder; it still gets the
// create question.
TEST_F(PageFlowTest, FoldersThatCannotBeMadeAndBlankNames) {
    Package();
    MakeForm();
    GoToDestination(target_ / "missing\\deeper");
    answers_ = {setup::mrYes};
    form_->Next_ButtonClick(form_);
    ASSERT_EQ(shown_.size(), 2u);
    ExpectShown(1, "Setup", "Adresář neexistuje a nelze jej vytvořit.", 48, 0);
    EXPECT_EQ(form_->FPageIndex, 3);

    shown_.clear();
    form_->Edit1->SetText("   ");
    answers_ = {setup::mrNo};
    form_->Next_ButtonClick(form_);
    ASSERT_EQ(shown_.size(), 1u);
    ExpectShown(0, "Setup", "Adresář neexistuje. Chcete jej vytvořit ?", 0, 4);
}

// The first list record ending in ",0,7" is changed to ",0,700" so that it no longer matches the
// package. The installation fails with a critical error followed by the failure dialog, leaving
// only Finish.
TEST_F(PageFlowTest, AFailedInstallationLeavesOnlyFinish) {
    Package();
    std::string list = ReadFileBytes(installer_ / "SETUP.LST");
    // If the text is not found, find returns npos and replace throws out_of_range, which stops the
    // test.
    list.replace(list.find(",0,7\r\n"), 6, ",0,700\r\n");
    WriteFileBytes(installer_ / "SETUP.LST", list);
    MakeForm();
    GoToDestination(target_.path());
    form_->Next_ButtonClick(form_);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].header, "Kritická chyba");
    ExpectShown(1, "Setup", "Aplikace nebyla nainstalována z důvodu kritické chyby.", 16, 0);
    ExpectButtons(false, false, false, true);
}

// A read-only app.exe already in the destination makes the installation throw EFOpenError out of
// the Next handler. Page 4 is shown with Previous and Next still enabled. Going back keeps the
// typed folder, and a second try overwrites the file.
TEST_F(PageFlowTest, AnUncaughtErrorLeavesTheRunOnPageFourAndAllowsAnotherTry) {
    Package();
    MakeForm();
    GoToDestination(target_.path());
    WriteFileBytes(target_ / "app.exe", "old");
    SetFileAttributesW(os::Widen(target_ / "app.exe").c_str(), FILE_ATTRIBUTE_READONLY);
    answers_ = {setup::mrYes};
    EXPECT_THROW(form_->Next_ButtonClick(form_), setup::EFOpenError);
    EXPECT_TRUE(Visible(4));
    ExpectButtons(true, true, true, false);

    form_->Previous_ButtonClick(form_);
    EXPECT_TRUE(Visible(3));
    EXPECT_EQ(form_->Edit1->Text(), target_.path());
    SetFileAttributesW(os::Widen(target_ / "app.exe").c_str(), FILE_ATTRIBUTE_NORMAL);
    shown_.clear();
    answers_ = {setup::mrYes};
    form_->Next_ButtonClick(form_);
    ASSERT_EQ(shown_.size(), 2u);
    ExpectShown(1, "Setup", "Aplikace byla úspěšně nainstalována.", 0, 0);
    EXPECT_EQ(ReadFileBytes(target_ / "app.exe"), "program");
}

// Show makes the form visible so that hiding can be observed. mrCancel to the question keeps the
// form shown, and mrOk hides it.
TEST_F(PageFlowTest, StornoAsksFirst) {
    Package();
    MakeForm();
    form_->FormShow(form_);
    form_->Show();
    answers_ = {setup::mrCancel};
    form_->Storno_ButtonClick(form_);
    ASSERT_EQ(shown_.size(), 1u);
    ExpectShown(0, "Setup", "Opravdu chcete ukončit instalaci ?", 48, 1);
    EXPECT_TRUE(form_->Visible());
    answers_ = {setup::mrOk};
    form_->Storno_ButtonClick(form_);
    EXPECT_FALSE(form_->Visible());
}

// An existing folder from the picker is taken without a question. A missing one is offered for
// creation with buttons 1: Cancel creates nothing, and OK creates it and fills the field. A
// two-level path cannot be created and adds a second dialog. A cancelled picker shows nothing.
TEST_F(PageFlowTest, TheBrowseButton) {
    Package();
    MakeForm();
    GoToDestination("");
    picked_ = target_.path();
    form_->DestinationFolderButtonClick(form_);
    EXPECT_EQ(form_->Edit1->Text(), target_.path());
    EXPECT_TRUE(shown_.empty());

    picked_ = target_ / "vybraná";
    answers_ = {setup::mrCancel};
    form_->DestinationFolderButtonClick(form_);
    ASSERT_EQ(shown_.size(), 1u);
    ExpectShown(0, "Setup", "Adresář neexistuje. Chcete jej vytvořit ?", 0, 1);
    EXPECT_FALSE(Exists(picked_));
    answers_ = {setup::mrOk};
    form_->DestinationFolderButtonClick(form_);
    EXPECT_TRUE(os::DirectoryExists(picked_));
    EXPECT_EQ(form_->Edit1->Text(), picked_);

    shown_.clear();
    picked_ = target_ / "a\\b";
    answers_ = {setup::mrOk};
    form_->DestinationFolderButtonClick(form_);
    ASSERT_EQ(shown_.size(), 2u);
    ExpectShown(1, "Setup", "Adresář nelze vytvořit.", 48, 1);

    shown_.clear();
    picked_.clear();
    form_->DestinationFolderButtonClick(form_);
    EXPECT_TRUE(shown_.empty());
}

// Each tick adds 5 to FAlpha, so 51 ticks reach 255 (5 × 51). The timer is still enabled for the
// 52nd tick, which keeps 255 and then stops the timer. The window's layered alpha must end at 255.
TEST_F(PageFlowTest, TheFadeInRunsFiftyTwoTicks) {
    Package();
    MakeForm();
    form_->FAlpha = 0;
    form_->Timer2->SetEnabled(true);
    std::vector<int> alphas;
    for (int tick = 0; tick < 52; ++tick) {
        ASSERT_TRUE(form_->Timer2->Enabled()) << tick;
        form_->Timer2Timer(form_->Timer2);
        alphas.push_back(form_->FAlpha);
    }
    EXPECT_EQ(alphas.front(), 5);
    EXPECT_EQ(alphas[50], 255);
    EXPECT_EQ(alphas[51], 255);
    EXPECT_FALSE(form_->Timer2->Enabled());
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(form_->Handle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 255);
}

} // namespace
