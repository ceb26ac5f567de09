// A window with the check box, the progress bar and the edit field in their
// looks and states, for a screenshot under Xvfb. Ends by itself after the
// number of seconds given as its argument (default 20).
#include <windows.h>

#include <cstdlib>
#include <string>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/stdctrls.h"
#include "kit/TarnNLControls.h"
#include "kit/TarnNLEdit.h"
#include "kit/TarnNLProgressBar.h"

using namespace forms;
using namespace kit;

namespace {

template <typename T>
T* Place(TForm* form, int x, int y, int w, int h) {
    // The form is passed to the constructor and also made the parent, so the control shows inside
    // it.
    T* c = new T(form);
    c->SetParent(form);
    c->SetBounds(x, y, w, h);
    return c;
}

void Label(TForm* form, int x, int y, const std::string& text) {
    TLabel* l = Place<TLabel>(form, x, y, 10, 10);
    l->SetCaption(text);
}

void CheckBoxes(TForm* form) {
    const char* names[] = {"cbsWin2k", "cbsFlat", "cbsFlatDouble", "cbsFlatEx", "cbsOfficeXP", "cbsXP"};
    // Six rows, one per TCheckBoxStyle in names order, 22 pixels apart. Five columns: 0 unchecked,
    // 1 X, 2 tick, 3 X disabled, 4 tick disabled.
    for (int style = 0; style < 6; ++style) {
        const int y = 30 + 22 * style;
        Label(form, 10, y + 2, names[style]);
        for (int state = 0; state < 5; ++state) {
            auto* box = Place<TTarnNLCheckBox>(form, 100 + 30 * state, y, 17, 17);
            box->SetStyle(static_cast<TCheckBoxStyle>(style));
            box->SetChecked(state != 0);
            box->SetBoxType(state == 2 || state == 4 ? tvV : tpX);
            box->SetEnabled(state < 3);
            box->SetDisabledColor(clSilver);
        }
    }
    // The header words line up with the columns at x = 100 + 30 * state.
    Label(form, 100, 12, "off    X     tick  X dis tick dis");
    // The licence page's box: 13 x 13, black, ticked, with a caption box beside it.
    auto* installers = Place<TTarnNLCheckBox>(form, 10, 170, 13, 13);
    installers->SetStyle(cbsXP);
    installers->SetBoxType(tvV);
    installers->SetBackgroundColor(clBlack);
    installers->SetFocusedColor(clBlack);
    installers->SetDisabledColor(clBlack);
    installers->SetChecked(true);
    auto* captioned = Place<TTarnNLCheckBox>(form, 40, 166, 200, 20);
    captioned->SetStyle(cbsWin2k);
    captioned->SetChecked(true);
    captioned->SetCaption("Souhlasím s licenční smlouvou");
}

void ProgressBars(TForm* form) {
    for (int i = 0; i < 3; ++i) {
        // Three bars at 0, 50 and 100 of Max 100: empty, half and full.
        const int position = i * 50;
        auto* bar = Place<TTarnNLProgressBar>(form, 10, 200 + 28 * i, 421, 22);
        bar->SetMax(100);
        bar->SetMargin(1);
        bar->SetColor(0x40ECFF);
        bar->SetProgressType(ptGradientVerticalDoubleDivided);
        bar->SetBackGroundColor(clWhite);
        bar->SetWriteText(true);
        bar->SetOutline(true);
        bar->SetPosition(position);
    }
    // Each TProgressType from ptNormal to ptGradientHorizontalDoubleDivided, two per row: x
    // alternates between 450 and 660, and y steps 26 per pair. The positions vary from 3 to 9, and
    // every third kind gets an outline.
    for (int kind = ptNormal; kind <= ptGradientHorizontalDoubleDivided; ++kind) {
        const int x = 450 + (kind % 2) * 210, y = 30 + 26 * (kind / 2);
        auto* bar = Place<TTarnNLProgressBar>(form, x, y, 200, 20);
        bar->SetColor(0x0000C0);
        bar->SetBackGroundColor(clWhite);
        bar->SetProgressType(static_cast<TProgressType>(kind));
        bar->SetPosition(3 + kind % 7);
        bar->SetWriteText(true);
        bar->SetOutline(kind % 3 == 0);
    }
}

void Edits(TForm* form) {
    // Builds a 368 x 23 edit with the shared margin, colours, sample text and the given outline at
    // height y.
    auto make = [form](int y, TOutlineType outline) {
        auto* e = Place<TTarnNLEdit>(form, 10, y, 368, 23);
        e->SetMargin(3);
        e->SetColor(clWhite);
        e->SetHighlightColor(clBlack);
        e->SetOutline(outline);
        e->SetText("C:\\Program Files\\StormWare\\Ukázkový doplněk");
        return e;
    };
    make(300, otSimpleShaded);
    auto* selected = make(330, otSimpleSingle);
    auto* centred = make(360, ot3D);
    centred->SetAlignment(taCenter);
    centred->SetText("na střed");
    auto* disabled = make(390, otSimpleDouble);
    disabled->SetDisabledColor(clSilver);
    disabled->SetEnabled(false);
    auto* smooth = make(420, ot3dSmooth);
    smooth->SetAlignment(taRightJustify);
    smooth->SetText("vpravo");
    // The focused one, with part of its text selected.
    selected->SetFocus();
    // Home and three Right presses put the caret after the third character. Perform carries only
    // the key code, so Shift is pressed in the thread's keyboard state for the next 13 Right
    // presses, which select 13 characters, then released.
    selected->Perform(WM_KEYDOWN, VK_HOME);
    for (int i = 0; i < 3; ++i) selected->Perform(WM_KEYDOWN, VK_RIGHT);
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    for (int i = 0; i < 13; ++i) selected->Perform(WM_KEYDOWN, VK_RIGHT);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR args, int) {
    // With no argument the window stays 20 seconds; a non-numeric argument makes atoi return 0, so
    // the timer fires at once.
    const int seconds = args && *args ? std::atoi(args) : 20;
    TForm* form = Application()->CreateForm<TForm>();
    form->SetBounds(0, 0, 880, 460);
    form->Show();
    CheckBoxes(form);
    ProgressBars(form);
    Edits(form);
    ::SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, [](HWND, UINT, UINT_PTR, DWORD) { ::PostQuitMessage(0); });
    // Run processes messages until the timer's callback posts WM_QUIT.
    Application()->Run();
    return 0;
}
