#pragma once
// Real window messages for behaviour tests: a visible host form, mouse and
// key messages sent the way the system delivers them, and a message pump.
#include <windows.h>

#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/form.h"

namespace testing_support {

inline void Pump() { forms::Application()->ProcessMessages(); }

// A borderless form shown at a fixed place, freed by the test.
inline forms::TForm* MakeHostForm(int width = 400, int height = 300) {
    auto* form = forms::Create<forms::TForm>(nullptr);
    form->SetBounds(20, 20, width, height);
    form->Show();
    Pump();
    return form;
}

inline LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

inline void SendMouse(forms::TWinControl& c, UINT msg, int x, int y, WPARAM keys = 0) {
    ::SendMessageW(c.Handle(), msg, keys, At(x, y));
}
inline void Press(forms::TWinControl& c, int x, int y) { SendMouse(c, WM_LBUTTONDOWN, x, y, MK_LBUTTON); }
inline void Release(forms::TWinControl& c, int x, int y) { SendMouse(c, WM_LBUTTONUP, x, y); }
inline void KeyDown(forms::TWinControl& c, WORD key, bool repeat = false) {
    ::SendMessageW(c.Handle(), WM_KEYDOWN, key, repeat ? (1 | (1u << 30)) : 1);
}
inline void KeyUp(forms::TWinControl& c, WORD key) {
    ::SendMessageW(c.Handle(), WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

// Records the texts the application's report receives instead of a message box.
struct ReportRecorder {
    std::vector<std::string> texts;
    ReportRecorder() {
        forms::Application()->OnException = [this](const std::string& t) { texts.push_back(t); };
    }
    ~ReportRecorder() { forms::Application()->OnException = nullptr; }
};

} // namespace testing_support
