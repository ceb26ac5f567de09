#pragma once
// The application object: title, main form, message loop, the screen cursor
// and the top-level report of errors that no handler caught.
#include <windows.h>

#include <functional>
#include <string>

#include "forms/controls.h"

namespace forms {

class TForm;

// Modal results.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    TForm* MainForm() const { return main_form_; }
    // Makes a form owned by the application; the first one becomes the main form.
    template <typename T, typename... Args>
    T* CreateForm(Args&&... args) {
        T* form = new T(this, std::forward<Args>(args)...);
        if (!main_form_) main_form_ = form;
        form->AfterConstruction();
        return form;
    }

    // Shows the main form and dispatches messages until Terminate.
    void Run();
    // Lets every pending message through, then returns.
    void ProcessMessages();
    // Handles one message, waiting for one when none is pending.
    void HandleMessage();
    void Terminate() { ::PostQuitMessage(0); }
    bool Terminated() const { return terminated_; }

    // Call inside a catch block: reports the error being handled.
    void HandleException();
    // The report itself (a message box), unless OnException takes it.
    void ShowException(const std::string& text);
    std::function<void(const std::string& text)> OnException;

    // Forgets a form that is being freed.
    void FormDestroyed(TForm* form) { if (main_form_ == form) main_form_ = nullptr; }

private:
    bool ProcessMessage(MSG& msg);

    std::string title_;
    TForm* main_form_ = nullptr;
    bool terminated_ = false;
};

// The error text as the report shows it: a full stop appended when the last
// character sorts after "." (byte order).
std::string ExceptionReportText(const std::string& text);

// The screen's cursor: anything but crDefault overrides every control's own.
class TScreen {
public:
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    static HCURSOR CursorHandle(TCursor cursor);
    int Width() const { return ::GetSystemMetrics(SM_CXSCREEN); }
    int Height() const { return ::GetSystemMetrics(SM_CYSCREEN); }

private:
    TCursor cursor_ = crDefault;
};

// The process's application object (made on first use) and screen.
TApplication* Application();
TScreen* Screen();

} // namespace forms
