// Shows the message dialog with button sets 0, 3 and 4 and buttons in every
// look and state, for a screenshot; ends by itself after a few seconds.
#include <windows.h>

#include "forms/application.h"
#include "forms/form.h"
#include "kit/TarnNLButton.h"
#include "wizard/MessageForm.h"

using namespace forms;
using namespace kit;

int main() {
    TForm* host = Application()->CreateForm<TForm>();
    host->SetBounds(10, 10, 480, 190);
    host->Show();
    const char* names[] = {"Win2k", "OfficeXP", "RaisedSh", "XP", "NewStyle"};
    // Five looks by four states: state 0 is plain, 1 hovered, 2 shown pressed by a Space key down,
    // and 3 disabled. Columns are 95 pixels apart and rows 35.
    for (int type = 0; type < 5; ++type)
        for (int state = 0; state < 4; ++state) {
            auto* b = new TTarnNLButton(host);
            b->SetParent(host);
            b->SetButtonType(TButtonType(type));
            b->SetBounds(8 + state * 95, 8 + type * 35, 87, 23);
            b->SetCaption(names[type]);
            if (state == 1) b->Perform(CM_MOUSEENTER);
            // The Space key down is sent with no key up, so the button stays shown pressed.
            if (state == 2) ::SendMessageW(b->Handle(), WM_KEYDOWN, VK_SPACE, 1);
            if (state == 3) b->SetEnabled(false);
        }
    const struct { int set, icon, x, y; const char* text; } dialogs[] = {
        {0, 64, 500, 10, "Aplikace byla úspěšně nainstalována."},
        {3, 32, 10, 230, "Soubor již existuje.\r\nChcete jej přepsat?"},
        {4, 48, 400, 230, "Opravdu chcete ukončit instalaci ?"},
    };
    // Each dialog is shown without a modal loop at a fixed place, so all three appear at once.
    for (const auto& d : dialogs) {
        wizard::TfrmMessage* f = wizard::CreateMessageDlg("Setup", d.text, d.icon, d.set);
        f->SetBounds(d.x, d.y, 367, 130);
        f->Show();
    }
    const DWORD start = ::GetTickCount();
    // Pumps messages for 4000 ms and then returns; the unsigned subtraction stays correct even if
    // the tick count wraps.
    while (::GetTickCount() - start < 4000) {
        Application()->ProcessMessages();
        ::Sleep(20);
    }
    return 0;
}
