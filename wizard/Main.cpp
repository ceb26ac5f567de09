/*
 * Builds the setup wizard's borderless main form entirely in code and drives it through four
 * pages, one visible at a time. FPageIndex records which page the Next and Previous handlers are
 * on. Settings come from the setup list through ReadSetupValue, and the licence and brand texts
 * come from resources. Dialogs and the folder picker go through WizardServices, passed in at
 * construction; Real() supplies the platform versions. The form is also the engine's user
 * interface: engine_ is built on *this. During InstallFiles the engine calls ShowMessageDlg,
 * SetProgressPosition, SetStatusText, RepaintNow and ProcessMessages on this form.
 */
#include "wizard/Main.h"

#include <windows.h>
#include <shlobj.h>

#include "engine/destination.h"
#include "engine/post_install.h"
#include "engine/setup_file.h"
#include "engine/setup_list.h"
#include "forms/application.h"
#include "os/files.h"
#include "os/text.h"
#include "wizard/MessageForm.h"
#include "wizard/resource_ids.h"
#include "wizard/windows_version.h"

namespace wizard {

using namespace forms;
using namespace kit;

namespace {

const TColor kGrey = 0x888888;

// A UTF-8 text resource of the product settings as cp1250 with CR LF line ends.
std::string TextResource(int id) {
    // A missing or unloadable resource gives an empty string. Every CR is dropped and every LF
    // becomes CR LF, so "a\r\nb\n" and "a\nb\n" both come out as "a\r\nb\r\n".
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(self, found);
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!data) return {};
    std::string utf8(data, SizeofResource(self, found));
    // The byte order mark is removed before conversion so it never reaches the text as a
    // character.
    if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) utf8.erase(0, 3);
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    std::string text;
    for (char c : os::Narrow(wide)) {
        if (c == '\r') continue;
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

TFont MakeFont(const char* name, int height, TFontStyles style, TColor color, BYTE charset) {
    TFont f;
    f.Name = name;
    f.Height = height;
    f.Style = style;
    f.Color = color;
    f.Charset = charset;
    return f;
}

template <typename T>
T* Place(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
    T* c = new T(owner);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

// Sets only the position. Where a fixed box is needed, callers turn AutoSize off and call
// SetBounds afterwards.
TLabel* PlaceLabel(TComponent* owner, TWinControl* parent, int left, int top, const std::string& caption) {
    TLabel* l = new TLabel(owner);
    l->SetParent(parent);
    l->SetLeft(left);
    l->SetTop(top);
    l->SetTransparent(true);
    l->SetCaption(caption);
    return l;
}

// Callback for EnumThreadWindows. It records each visible, enabled window of the thread in the
// vector passed through list, and returns TRUE so enumeration continues.
BOOL CALLBACK CollectEnabledWindow(HWND w, LPARAM list) {
    if (IsWindowVisible(w) && IsWindowEnabled(w)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
    return TRUE;
}

} // namespace

WizardServices WizardServices::Real() {
    WizardServices s;
    // Forwards to the free function of the same name. The qualification keeps the call from
    // resolving to the ShowMessageDlg member being assigned.
    s.ShowMessageDlg = [](const std::string& header, const std::string& text, int icon, int buttons) {
        return wizard::ShowMessageDlg(header, text, icon, buttons);
    };
    // Returns false and leaves folder unchanged when the picker is cancelled or the choice has no
    // file-system path.
    s.SelectDirectory = [](std::string& folder) {
        // The platform's folder picker, rooted at the desktop, file-system folders only.
        const std::wstring title = os::Widen("Vyberte cílový adresář...");
        wchar_t display[MAX_PATH] = {};
        BROWSEINFOW bi{};
        bi.hwndOwner = Application()->MainForm() ? Application()->MainForm()->Handle() : nullptr;
        bi.pidlRoot = nullptr;
        bi.pszDisplayName = display;
        bi.lpszTitle = title.c_str();
        bi.ulFlags = BIF_RETURNONLYFSDIRS;
        // The installer's other windows stay disabled while the picker is open.
        std::vector<HWND> disabled;
        // Only windows that were enabled are collected, so re-enabling them afterwards restores
        // exactly the earlier state.
        EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&disabled));
        for (HWND w : disabled) EnableWindow(w, FALSE);
        // SUCCEEDED also covers S_FALSE, returned for a thread that is already initialised, and
        // each such success is balanced by the CoUninitialize below. A failed call, such as one
        // against a different apartment model already set, is not balanced.
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&bi);
        bool ok = false;
        if (chosen) {
            wchar_t path[MAX_PATH] = {};
            ok = SHGetPathFromIDListW(chosen, path) != FALSE;
            if (ok) folder = os::Narrow(path);
            // The item list returned by the picker is freed with the COM task allocator.
            CoTaskMemFree(chosen);
        }
        if (SUCCEEDED(com)) CoUninitialize();
        for (HWND w : disabled) EnableWindow(w, TRUE);
        return ok;
    };
    return s;
}

// services_ is initialised before engine_, and the engine receives this form as its interface. The
// whole control tree exists once the constructor returns.
TfrmMain::TfrmMain(TComponent* owner, WizardServices services)
    : TForm(owner), services_(std::move(services)), engine_(*this) {
    BuildLayout();
}

void TfrmMain::BuildLayout() {
    // The window.
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetClientSize(643, 434);
    SetColor(clBtnFace);
    SetFont(MakeFont("MS Sans Serif", 11, 0, clWindowText, DEFAULT_CHARSET));
    SetCaption("Setup");
    // The Create and Show handlers do the state work: FormCreate picks the fade-in, and FormShow
    // resets to the first page.
    OnCreate = [this](TComponent* s) { FormCreate(s); };
    OnShow = [this](TComponent* s) { FormShow(s); };

    // Top strip with the title.
    TopPanel = Place<TPanel>(this, this, 0, 0, 643, 35);
    TopPanel->SetAlign(alTop);
    TopPanel->SetBevelOuter(bvNone);
    TopPanel->SetColor(clBlack);
    ProgramLabel = PlaceLabel(this, TopPanel, 6, 2, "Instalace");
    ProgramLabel->SetFont(MakeFont("Arial Black", 21, fsItalic, clWhite, EASTEUROPE_CHARSET));

    // Bottom strip with the brand and the buttons.
    ButtonPanel = Place<TPanel>(this, this, 0, 355, 643, 79);
    ButtonPanel->SetAlign(alBottom);
    ButtonPanel->SetBevelOuter(bvNone);
    ButtonPanel->SetColor(clBlack);
    Label8 = PlaceLabel(this, ButtonPanel, 349, 30, TextResource(IDR_BRAND));
    Label8->SetAutoSize(false);
    Label8->SetBounds(349, 30, 293, 50);
    Label8->SetFont(MakeFont("Arial Black", 35, fsItalic, 0xAAAAAA, EASTEUROPE_CHARSET));

    // One row per wizard button: the field that stores the created button, and the member that
    // handles its click.
    struct ButtonRow {
        TTarnNLButton** field;
        TWinControl* parent;
        int left, top, width, height;
        const char* caption;
        void (TfrmMain::*handler)(TComponent*);
    };
    const ButtonRow buttons[] = {
        {&Previous_Button, ButtonPanel, 135, 9, 87, 23, "<< Předchozí", &TfrmMain::Previous_ButtonClick},
        {&Next_Button, ButtonPanel, 236, 9, 87, 23, "Další >>", &TfrmMain::Next_ButtonClick},
        {&Storno_Button, ButtonPanel, 336, 9, 87, 23, "Storno", &TfrmMain::Storno_ButtonClick},
        {&Finish_Button, ButtonPanel, 437, 9, 87, 23, "Uzavřít", &TfrmMain::Finish_ButtonClick},
    };
    for (const ButtonRow& row : buttons) {
        TTarnNLButton* b = Place<TTarnNLButton>(this, row.parent, row.left, row.top, row.width, row.height);
        b->SetButtonType(btXP);
        b->SetBorder(false);
        b->SetTransparent(false);
        b->SetCaption(row.caption);
        // The handler is copied out of the row so the lambda holds its own member pointer, not a
        // reference into the local array that ends with BuildLayout.
        auto handler = row.handler;
        b->OnClick = [this, handler](TComponent* s) { (this->*handler)(s); };
        *row.field = b;
    }
    // Previous starts disabled on the first page. Finish stays hidden until ShowInstallationEnd
    // swaps it in for Storno.
    Previous_Button->SetEnabled(false);
    Finish_Button->SetVisible(false);

    // Left strip with the product picture.
    Left_Panel = Place<TPanel>(this, this, 0, 35, 131, 320);
    Left_Panel->SetAlign(alLeft);
    Left_Panel->SetBevelOuter(bvNone);
    Left_Panel->SetColor(kGrey);
    Image1 = Place<TImage>(this, Left_Panel, 5, 4, 121, 230);
    // The picture is loaded only when a bitmap resource (type 2, RT_BITMAP) with that id exists;
    // otherwise the image stays empty.
    if (FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_LEFT_PICTURE), MAKEINTRESOURCEW(2)))
        Image1->Picture().Bitmap().LoadFromResource(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_LEFT_PICTURE));
    Image1->SetTransparent(true);

    // The four pages: one fills the page area at a time.
    auto makePage = [this]() {
        TTarnGradientPanel* p = Place<TTarnGradientPanel>(this, this, 131, 35, 512, 320);
        p->SetBevelOuter(bvNone);
        p->SetGradientColor1(kGrey);
        p->SetFillGradient(true);
        p->SetVisible(false);
        return p;
    };

    Welcome_Panel = makePage();
    Label1 = PlaceLabel(this, Welcome_Panel, 25, 17, "Vítejte při instalaci programu:  ");
    Label6 = PlaceLabel(this, Welcome_Panel, 25, 52,
                        "  Doporučujeme, abyste ukončili všechny programy Windows, než spustíte \r\n"
                        "tento instalátor. V případě, že máte jiné programy spuštěné, opusťte instalátor \r\n"
                        "tlačítkem Storno a ukončete je.");
    Label7 = PlaceLabel(this, Welcome_Panel, 25, 118, "");

    Licence_Panel = makePage();
    Label5 = PlaceLabel(this, Licence_Panel, 12, 10, "Prečtěte si pozorně toto licenční ujednání:");
    // With a clear brush the shape draws only its outline, which frames the borderless memo placed
    // just inside it.
    Shape1 = Place<TShape>(this, Licence_Panel, 12, 27, 439, 214);
    TBrush clear;
    clear.Style = bsClear;
    Shape1->SetBrush(clear);
    LicenceMemo = Place<TMemo>(this, Licence_Panel, 14, 29, 436, 210);
    LicenceMemo->SetBorder(false);
    LicenceMemo->SetScrollBars(ssVertical);
    LicenceMemo->SetWordWrap(true);
    LicenceMemo->SetReadOnly(false);
    LicenceMemo->SetText(TextResource(IDR_LICENCE));
    // The box starts unchecked, and its click handler is what enables Next on the licence page.
    SouhlasimCheckBox = Place<TTarnNLCheckBox>(this, Licence_Panel, 13, 247, 13, 13);
    SouhlasimCheckBox->SetStyle(cbsXP);
    SouhlasimCheckBox->SetBoxType(tvV);
    SouhlasimCheckBox->SetBackgroundColor(clBlack);
    SouhlasimCheckBox->SetDisabledColor(clBlack);
    SouhlasimCheckBox->SetFocusedColor(clBlack);
    SouhlasimCheckBox->SetTransparent(false);
    SouhlasimCheckBox->SetChecked(false);
    SouhlasimCheckBox->OnClick = [this](TComponent* s) { SouhlasimCheckBoxClick(s); };
    Label10 = PlaceLabel(this, Licence_Panel, 32, 247, "Ano, s licenčním ujednáním souhlasím");
    // Clicking the caption label toggles the box as well.
    Label10->OnClick = [this](TComponent* s) { Label10Click(s); };

    Destination_Folder_Panel = makePage();
    Label2 = PlaceLabel(this, Destination_Folder_Panel, 17, 15, "Zadejte cílový adresář (adresář aplikace POHODA):");
    Edit1 = Place<TTarnNLEdit>(this, Destination_Folder_Panel, 17, 37, 368, 23);
    Edit1->SetCursor(crIBeam);
    Edit1->SetBorder(false);
    Edit1->TControl::SetColor(clWhite);
    Edit1->SetHighlightColor(clBlack);
    Edit1->SetMargin(3);
    Edit1->SetOutline(otSimpleShaded);
    Edit1->SetTransparent(false);
    DestinationFolderButton = Place<TTarnNLButton>(this, Destination_Folder_Panel, 385, 37, 28, 22);
    DestinationFolderButton->SetButtonType(btXP);
    DestinationFolderButton->SetBorder(false);
    DestinationFolderButton->SetTransparent(false);
    DestinationFolderButton->SetCaption("...");
    DestinationFolderButton->OnClick = [this](TComponent* s) { DestinationFolderButtonClick(s); };

    Progress_Panel = makePage();
    Label3 = PlaceLabel(this, Progress_Panel, 34, 33, "Průběh instalace:");
    ProgressLabel = PlaceLabel(this, Progress_Panel, 142, 33, "");
    ProgressLabel->SetAutoSize(false);
    ProgressLabel->SetBounds(142, 33, 240, 13);
    ProgressBar1 = Place<TTarnNLProgressBar>(this, Progress_Panel, 34, 60, 421, 22);
    ProgressBar1->SetBackGroundColor(clWhite);
    ProgressBar1->SetColor(0x40ECFF);
    ProgressBar1->SetFont(MakeFont("MS Sans Serif", 11, 0, clBlack, DEFAULT_CHARSET));
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(100);
    ProgressBar1->SetMargin(1);
    ProgressBar1->SetOutline(true);
    ProgressBar1->SetProgressType(ptGradientVerticalDoubleDivided);
    ProgressBar1->SetTransparent(false);
    ProgressBar1->SetWriteText(true);

    // Drives the fade-in by raising the opacity by 5 on each 10 ms tick. It stays off unless
    // FormCreate enables it.
    Timer2 = new TTimer(this);
    Timer2->SetEnabled(false);
    Timer2->SetInterval(10);
    Timer2->SetOnTimer([this](TComponent* s) { Timer2Timer(s); });

    // The window's own icon.
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    if (icon) {
        SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

// Maps the 1-based page number used by FPageIndex to its panel; any other number gives nullptr.
kit::TTarnGradientPanel* TfrmMain::Page(int index) const {
    switch (index) {
    case 1: return Welcome_Panel;
    case 2: return Licence_Panel;
    case 3: return Destination_Folder_Panel;
    case 4: return Progress_Panel;
    default: return nullptr;
    }
}

// page must be one of the four panels, never nullptr. The others are hidden and set back to
// alNone, so only the shown page is client-aligned, and its bounds are then reset to the page
// area.
void TfrmMain::ShowPage(kit::TTarnGradientPanel* page) {
    for (int i = 1; i <= 4; ++i) {
        TTarnGradientPanel* p = Page(i);
        if (p == page) continue;
        p->SetVisible(false);
        p->SetAlign(alNone);
    }
    page->SetAlign(alClient);
    page->SetBounds(131, 35, 512, 320);
    page->SetVisible(true);
}

void TfrmMain::FormCreate(TComponent*) {
    ProgressBar1->SetPosition(0);
    // Classes 6 to 8 fade in and keep the XP button look. Every other class, including 0 for an
    // unrecognised version, switches the buttons to btWin2k, and the window is not made layered.
    const int versionClass = GetWindowsVersionClass();
    if (versionClass >= 6 && versionClass <= 8) {
        // Fades in from fully transparent.
        Timer2->SetEnabled(true);
        FAlpha = 0;
        SetWindowAlpha(Handle(), 0);
    } else {
        for (TTarnNLButton* b : {Previous_Button, Next_Button, Storno_Button, Finish_Button, DestinationFolderButton})
            b->SetButtonType(btWin2k);
    }
}

// Starting from 0, tick 51 reaches exactly 255 and the timer keeps running. Tick 52 gives 260,
// which is clamped to 255 and stops the timer: about 520 ms at the nominal 10 ms interval.
void TfrmMain::Timer2Timer(TComponent*) {
    FAlpha += 5;
    if (FAlpha > 255) {
        FAlpha = 255;
        Timer2->SetEnabled(false);
    }
    SetWindowAlpha(Handle(), FAlpha);
}

// Each show starts over on the welcome page and rereads AppTitle and ICON. An absent ICON counts
// as 1, so shortcuts are created unless ICON holds something other than exactly 1. A damaged
// package ends the application after the error message.
void TfrmMain::FormShow(TComponent*) {
    ProgressLabel->SetCaption("");
    FPageIndex = 1;
    ShowPage(Welcome_Panel);
    ProgramLabel->SetCaption("Instalace - " + setup::ReadSetupValue("AppTitle") + " ");
    Label1->SetCaption(Label1->Caption() + setup::ReadSetupValue("AppTitle"));
    std::string icon = setup::ReadSetupValue("ICON");
    if (icon.empty()) icon = "1";
    FCreateShortcuts = icon == "1";
    if (!setup::CheckPackage()) {
        services_.ShowMessageDlg("Chyba", "Instalační soubory jsou poškozeny,\r\nnelze pokračovat v instalaci.",
                                 setup::kIconError, setup::kButtonsOk);
        Application()->Terminate();
    }
}

// FPageIndex is raised before the switch, so each case names the page being entered. Entering page
// 4 starts the installation instead of showing a page.
void TfrmMain::Next_ButtonClick(TComponent*) {
    ++FPageIndex;
    switch (FPageIndex) {
    case 2:
        SouhlasimCheckBox->SetChecked(false);
        // Next stays disabled on the licence page until the box is checked.
        Next_Button->SetEnabled(false);
        ShowPage(Licence_Panel);
        Previous_Button->SetEnabled(true);
        break;
    case 3:
        SouhlasimCheckBox->SetChecked(false);
        ShowPage(Destination_Folder_Panel);
        Previous_Button->SetEnabled(true);
        // The proposal overwrites Edit1 each time page 3 is entered going forward, replacing any
        // earlier typing.
        ProposeDestination();
        break;
    case 4:
        CheckFolderAndInstall();
        break;
    default:
        break;
    }
}

void TfrmMain::ProposeDestination() {
    Edit1->SetText("");
    if (setup::TrimBlanks(setup::ReadSetupValue("POHODADIR")) == "1") {
        Label2->SetCaption("Zadejte cílový adresář (adresář aplikace POHODA):");
        Edit1->SetText(setup::FindPohodaFolder());
        return;
    }
    Label2->SetCaption("Zadejte cílový adresář:");
    std::string name = setup::TrimBlanks(setup::ReadSetupValue("DEFAULTDIR"));
    if (name.empty()) name = setup::ReadSetupValue("AppTitle");
    const std::string base = setup::GetProgramFilesBase();
    Edit1->SetText(base.empty() ? "C:\\" + name : base + "\\" + name);
}

// On every refusal FPageIndex goes back to 3, so the next Next click retries from the folder page,
// which is still shown. Edit1's text is used as it stands, without trimming.
void TfrmMain::CheckFolderAndInstall() {
    const std::string folder = Edit1->Text();
    if (folder.empty()) {
        services_.ShowMessageDlg("Setup", "Je nutno zadat cílový adresář!", setup::kIconWarning, setup::kButtonsOk);
        FPageIndex = 3;
        return;
    }
    if (!os::DirectoryExists(folder)) {
        if (services_.ShowMessageDlg("Setup", "Adresář neexistuje. Chcete jej vytvořit ?", setup::kIconNone,
                                     setup::kButtonsYesNo) != setup::mrYes) {
            FPageIndex = 3;
            return;
        }
        if (!os::CreateDir(folder)) {
            services_.ShowMessageDlg("Setup", "Adresář neexistuje a nelze jej vytvořit.", setup::kIconWarning,
                                     setup::kButtonsOk);
            FPageIndex = 3;
            return;
        }
    }
    ShowPage(Progress_Panel);

    // Shortcuts need a non-blank AppEXE and the ICON choice read in FormShow. The database
    // components are installed only when MDAC, trimmed, is exactly 1. The bar is set to 100 and
    // painted before the success message, so it shows as full behind the dialog.
    if (engine_.InstallFiles(folder)) {
        Screen()->SetCursor(crHourGlass);
        if (!setup::TrimBlanks(setup::ReadSetupValue("AppEXE")).empty() && FCreateShortcuts)
            setup::CreateShortcuts(folder);
        if (setup::TrimBlanks(setup::ReadSetupValue("MDAC")) == "1") setup::InstallDatabaseComponents(*this);
        ProgressBar1->SetPosition(100);
        RepaintNow();
        Screen()->SetCursor(crDefault);
        services_.ShowMessageDlg("Setup", "Aplikace byla úspěšně nainstalována.", setup::kIconNone,
                                 setup::kButtonsOk);
    } else {
        services_.ShowMessageDlg("Setup", "Aplikace nebyla nainstalována z důvodu kritické chyby.",
                                 setup::kIconError, setup::kButtonsOk);
    }
    // The wizard ends after a failed installation as well as a successful one; there is no way
    // back to the folder page.
    ShowInstallationEnd();
}

// Leaves Finish, which closes the form, as the only way on; FPageIndex stays at 4.
void TfrmMain::ShowInstallationEnd() {
    Finish_Button->SetVisible(true);
    Storno_Button->SetVisible(false);
    Previous_Button->SetEnabled(false);
    Next_Button->SetEnabled(false);
}

// Going back to the licence page clears the agreement and disables Next again, so agreement must
// be given anew.
void TfrmMain::Previous_ButtonClick(TComponent*) {
    --FPageIndex;
    switch (FPageIndex) {
    case 1:
        ShowPage(Welcome_Panel);
        Previous_Button->SetEnabled(false);
        Next_Button->SetEnabled(true);
        break;
    case 2:
        ShowPage(Licence_Panel);
        SouhlasimCheckBox->SetChecked(false);
        Previous_Button->SetEnabled(true);
        Next_Button->SetEnabled(false);
        break;
    case 3:
        ShowPage(Destination_Folder_Panel);
        Previous_Button->SetEnabled(true);
        break;
    default:
        break;
    }
}

// Closes only after the user confirms with Ok.
void TfrmMain::Storno_ButtonClick(TComponent*) {
    if (services_.ShowMessageDlg("Setup", "Opravdu chcete ukončit instalaci ?", setup::kIconWarning,
                                 setup::kButtonsOkCancel) == setup::mrOk)
        Close();
}

void TfrmMain::Finish_ButtonClick(TComponent*) { Close(); }

void TfrmMain::SouhlasimCheckBoxClick(TComponent*) { Next_Button->SetEnabled(SouhlasimCheckBox->Checked()); }

// The handler is called directly after the toggle, so Next follows the new state just as a click
// on the box would.
void TfrmMain::Label10Click(TComponent* sender) {
    SouhlasimCheckBox->SetChecked(!SouhlasimCheckBox->Checked());
    SouhlasimCheckBoxClick(sender);
}

// A chosen folder that exists goes into Edit1 at once. One that does not exist is created after an
// Ok, and Edit1 changes only when creation succeeds.
void TfrmMain::DestinationFolderButtonClick(TComponent*) {
    std::string chosen;
    if (!services_.SelectDirectory(chosen)) return;
    if (os::DirectoryExists(chosen)) {
        Edit1->SetText(chosen);
        return;
    }
    if (services_.ShowMessageDlg("Setup", "Adresář neexistuje. Chcete jej vytvořit ?", setup::kIconNone,
                                 setup::kButtonsOkCancel) != setup::mrOk)
        return;
    if (os::CreateDir(chosen))
        Edit1->SetText(chosen);
    else
        services_.ShowMessageDlg("Setup", "Adresář nelze vytvořit.", setup::kIconWarning, setup::kButtonsOkCancel);
}

// This and the following overrides are the interface the engine calls. Message boxes go through
// services_, so a replaced service also receives the engine's questions.
int TfrmMain::ShowMessageDlg(const std::string& header, const std::string& text, int iconKind, int buttonSet) {
    return services_.ShowMessageDlg(header, text, iconKind, buttonSet);
}

void TfrmMain::SetProgressPosition(int position) { ProgressBar1->SetPosition(position); }

void TfrmMain::RepaintNow() {
    // The window and its child windows paint what is pending, now; no input is handled.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TfrmMain::SetStatusText(const std::string& text) { ProgressLabel->SetCaption(text); }

// Lets the engine process the application's pending messages during long work, so the window keeps
// responding.
void TfrmMain::ProcessMessages() { Application()->ProcessMessages(); }

} // namespace wizard
