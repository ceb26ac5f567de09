// Setup.exe: the installation wizard.
#include <windows.h>

#include <cstdio>

#include "forms/application.h"
#include "os/text.h"
#include "wizard/Main.h"

namespace {

// For the end-to-end tests: with SETUP_UI_TRACE naming a file, every message
// the wizard shows is appended to it (UTF-8), with the answer given.
wizard::WizardServices WithTrace(wizard::WizardServices services) {
    wchar_t path[MAX_PATH];
    if (!GetEnvironmentVariableW(L"SETUP_UI_TRACE", path, MAX_PATH)) return services;
    const std::wstring file = path;
    // The original dialog is captured by value, so the wrapper still shows the real message and
    // passes its answer back unchanged.
    auto show = services.ShowMessageDlg;
    services.ShowMessageDlg = [show, file](const std::string& header, const std::string& text, int icon, int set) {
        auto append = [&file](const std::string& cp1250) {
            const std::wstring w = os::Widen(cp1250);
            // This first call, with no output buffer, only returns the UTF-8 byte count, which
            // sizes the string that the second call fills.
            const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
            std::string utf8(static_cast<size_t>(n), '\0');
            WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), utf8.data(), n, nullptr, nullptr);
            // The file is opened in append mode and closed on every call, so each line is already
            // on disk when the next dialog appears.
            if (FILE* f = _wfopen(file.c_str(), L"ab")) {
                fwrite(utf8.data(), 1, utf8.size(), f);
                fclose(f);
            }
        };
        std::string escaped;
        // Escaping CR and LF keeps each multi-line message on a single trace line.
        for (char c : text) escaped += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
        append("dialog|" + header + "|" + escaped + "|" + std::to_string(icon) + "|" + std::to_string(set) + "\n");
        // The dialog line is written before the dialog blocks, and the answer line after it
        // returns.
        const int result = show(header, text, icon, set);
        append("answer|" + std::to_string(result) + "\n");
        return result;
    };
    return services;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    forms::TApplication* app = forms::Application();
    app->SetTitle("Setup");
    app->CreateForm<wizard::TfrmMain>(WithTrace(wizard::WizardServices::Real()));
    app->Run();
    return 0;
}
