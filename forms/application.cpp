/*
 * Provides the process-wide application and screen objects and the message loop. Run shows the
 * main form and calls HandleMessage until terminated_ is set. ProcessMessage sets terminated_ when
 * it takes WM_QUIT, which Terminate posts, and gives navigation keys to dialog handling before
 * normal dispatch. Errors thrown from that handling go to HandleException, which passes the text
 * to OnException or to a message box.
 */
#include "forms/application.h"

#include <exception>

#include "forms/form.h"
#include "os/text.h"

namespace forms {

TApplication* Application() {
    static TApplication* application = new TApplication(); // lives as long as the process
    return application;
}

TScreen* Screen() {
    static TScreen screen;
    return &screen;
}

TApplication::TApplication() : TComponent(nullptr) {}
TApplication::~TApplication() = default;

void TApplication::Run() {
    if (main_form_) main_form_->Show();
    while (!terminated_) HandleMessage();
}

bool TApplication::ProcessMessage(MSG& msg) {
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    if (msg.message == WM_KEYDOWN) {
        const WORD key = static_cast<WORD>(msg.wParam);
        const bool navigation = key == VK_TAB || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
        // The control under the key is asked first through CM_WANTSPECIALKEY. If it declines, its
        // top-level form's DialogKey gets the key, and a key used there is neither translated nor
        // dispatched.
        if (TWinControl* target = TWinControl::FromHandle(msg.hwnd); navigation && target) {
            bool used = false;
            try {
                if (!target->Perform(CM_WANTSPECIALKEY, key)) used = target->TopLevel()->DialogKey(key);
            } catch (...) {
                HandleException();
                // Key handling that failed counts as used, so the key is not also dispatched.
                used = true;
            }
            if (used) return true;
        }
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
    return true;
}

void TApplication::ProcessMessages() {
    MSG msg;
    // Returns as soon as PeekMessage finds the queue empty; it does not wait for new messages.
    while (ProcessMessage(msg)) {
    }
}

void TApplication::HandleMessage() {
    MSG msg;
    if (!ProcessMessage(msg)) ::WaitMessage();
}

std::string ExceptionReportText(const std::string& text) {
    // For example, "Disk full" ends in 'l' and gets a full stop; "Done!" is kept as it is, since
    // '!' sorts before '.'.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        return text + ".";
    return text;
}

void TApplication::HandleException() {
    std::string text;
    try {
        // Rethrows the exception in flight to read its text, which is why this may only be called
        // inside a catch block; without an active exception the rethrow calls std::terminate.
        throw;
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "Unknown exception";
    }
    try {
        if (OnException)
            OnException(text);
        else
            ShowException(text);
    } catch (...) {
        // The report itself failed; there is nobody left to tell.
    }
}

void TApplication::ShowException(const std::string& text) {
    HWND owner = ::GetActiveWindow();
    ::MessageBoxW(owner, os::Widen(ExceptionReportText(text)).c_str(), os::Widen(title_).c_str(),
                  MB_OK | MB_ICONERROR);
}

void TScreen::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    ::SetCursor(CursorHandle(cursor));
}

HCURSOR TScreen::CursorHandle(TCursor cursor) {
    const wchar_t* id = IDC_ARROW;
    switch (cursor) {
    case crIBeam: id = IDC_IBEAM; break;
    case crHourGlass: id = IDC_WAIT; break;
    case crHandPoint: id = IDC_HAND; break;
    // Any other cursor, crDefault included, loads the arrow.
    default: break;
    }
    return ::LoadCursorW(nullptr, id);
}

} // namespace forms
