// setupcli: installs a package with the engine and no window, answering the
// engine's questions from the command line's choice. For scripts, the
// benchmark and the README's quick start.
#include <windows.h>

#include <cstdio>
#include <string>

#include "engine/errors.h"
#include "engine/installer.h"
#include "engine/setup_file.h"
#include "os/files.h"
#include "os/text.h"

namespace {

// Answers the engine's questions without a window. Every message is printed. A Yes/No question
// gets Yes only when the object was built with overwrite set, and every other button set gets Ok.
// The progress and status hooks do nothing.
class ConsoleUI : public setup::InstallerUI {
public:
    explicit ConsoleUI(bool overwrite) : overwrite_(overwrite) {}
    int ShowMessageDlg(const std::string& header, const std::string& text, int, int buttonSet) override {
        Print("[" + header + "] " + text + "\n");
        if (buttonSet == setup::kButtonsYesNo) return overwrite_ ? setup::mrYes : setup::mrNo;
        return setup::mrOk;
    }
    void SetProgressPosition(int) override {}
    void RepaintNow() override {}
    void SetStatusText(const std::string&) override {}
    void ProcessMessages() override {}

    // Takes cp1250 text, widens it and writes it as UTF-8. The first WideCharToMultiByte call only
    // measures the length for the second. Flushing after each message keeps output in order when
    // stdout is piped.
    static void Print(const std::string& cp1250) {
        const std::wstring w = os::Widen(cp1250);
        // UTF-8 on the console, whatever its code page.
        const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
        std::string out(static_cast<size_t>(n), '\0');
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
        fwrite(out.data(), 1, out.size(), stdout);
        fflush(stdout);
    }

private:
    bool overwrite_;
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    // Rejecting an empty first argument also keeps folder.back() below from reading an empty
    // string. Exit code 2 marks bad usage, 1 any failure, and 0 success.
    if (argc < 3 || argc > 4 || !*argv[1]) {
        fputs("usage: setupcli INSTALLER_FOLDER DESTINATION [--overwrite|--keep]\n", stderr);
        return 2;
    }
    std::string folder = os::Narrow(argv[1]);
    // The engine receives the installer folder with a trailing separator.
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    setup::SetInstallerFolder(folder);
    // Any fourth argument other than --overwrite, --keep included, leaves overwrite false, so the
    // engine's Yes/No questions are answered No.
    const bool overwrite = argc == 4 && std::wstring(argv[3]) == L"--overwrite";
    ConsoleUI ui(overwrite);
    try {
        if (!setup::CheckPackage()) {
            ConsoleUI::Print("Instalační soubory jsou poškozeny, nelze pokračovat v instalaci.\n");
            return 1;
        }
        // As the wizard does: the destination is made (one level) when missing.
        const std::string destination = os::Narrow(argv[2]);
        if (!os::DirectoryExists(destination) && !os::CreateDir(destination)) {
            ConsoleUI::Print("Adresář neexistuje a nelze jej vytvořit.\n");
            return 1;
        }
        setup::Installer installer(ui);
        const bool ok = installer.InstallFiles(destination);
        ConsoleUI::Print(ok ? "Aplikace byla úspěšně nainstalována.\n"
                            : "Aplikace nebyla nainstalována z důvodu kritické chyby.\n");
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        ConsoleUI::Print(std::string(e.what()) + "\n");
        return 1;
    }
}
