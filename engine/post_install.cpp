#include "post_install.h"

#include <windows.h>
#include <shlobj.h>

#include <cmath>
#include <cstdlib>

#include "../os/com.h"
#include "../os/files.h"
#include "../os/process.h"
#include "../os/shell.h"
#include "../os/text.h"
#include "setup_file.h"

namespace setup {
namespace {

// The common folder, or the user's when the common one cannot be resolved.
std::string FolderOrUsers(const SpecialFolderLookup& lookup, int common, int users) {
    std::string folder = lookup(common);
    return folder.empty() ? lookup(users) : folder;
}

// Everything up to and including the last "\" or ":".
std::string FolderPart(const std::string& path) {
    const size_t sep = path.find_last_of("\\:");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

char UserDecimalSeparator() {
    wchar_t buffer[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8) < 2) return '.';
    return os::Narrow(std::wstring(1, buffer[0]))[0];
}

struct ComponentInstaller {
    const char* status;
    const char* program;
    const char* commandLine;
    const char* failure;
};

const ComponentInstaller kComponents[] = {
    {"Instaluji MDAC 2.6 ...", "MDAC_TYP.EXE", "MDAC_TYP.EXE /Q:A /C:\"dasetup /QNT\"", "Chyba při instalaci MDAC 2.6."},
    {"Instaluji Jet 4.0 ...", "JETSP3E.EXE", "JETSP3E.EXE", "Chyba při instalaci Jet 4.0."},
};

const double kRequiredAdoVersion = 2.6;

} // namespace

void CreateShortcuts(const std::string& destination) { CreateShortcuts(destination, os::SpecialFolderPath); }

void CreateShortcuts(const std::string& destination, const SpecialFolderLookup& folderLookup) {
    const std::string title = ReadSetupValue("AppTitle");
    const std::string target = destination + "\\" + ReadSetupValue("AppEXE");
    const std::string linkName = title + ".lnk";

    os::ComScope com;
    os::ShellLink link;
    link.SetArguments("");
    link.SetPath(target);
    link.SetWorkingDirectory(FolderPart(target));

    const std::string desktop = FolderOrUsers(folderLookup, CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY);
    link.Save(desktop + "\\" + linkName);

    const std::string programs = FolderOrUsers(folderLookup, CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS);
    const std::string menuFolder = programs + "\\" + title;
    os::CreateDir(menuFolder);  // it may be there already
    link.Save(menuFolder + "\\" + linkName);
}

bool TextToFloat(const std::string& text, char decimalSeparator, double& value) {
    size_t i = 0;
    const size_t n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i] == ' ') ++i;
    };
    auto digits = [&](std::string& out) {
        const size_t from = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') out += text[i++];
        return i - from;
    };
    // Rebuilt with "." as the separator: the program never leaves the "C"
    // locale, where strtod reads exactly that. (A string stream would do the
    // same but links the whole locale machinery: most of the installer's size.)
    std::string classic;
    skipBlanks();
    if (i < n && (text[i] == '+' || text[i] == '-')) classic += text[i++];
    size_t mantissa = digits(classic);
    if (i < n && text[i] == decimalSeparator) {
        ++i;
        classic += '.';
        mantissa += digits(classic);
    }
    if (mantissa == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        classic += 'e';
        if (i < n && (text[i] == '+' || text[i] == '-')) classic += text[i++];
        if (digits(classic) == 0) return false;
    }
    skipBlanks();
    if (i != n) return false;
    char* end = nullptr;
    const double parsed = std::strtod(classic.c_str(), &end);
    // Too large is no number; too small reads as 0.
    if (end != classic.c_str() + classic.size() || std::isinf(parsed)) return false;
    value = parsed;
    return true;
}

double GetAdoVersion() {
    try {
        os::ComScope com;
        os::ComPtr<IDispatch> connection;
        if (FAILED(os::CreateOleObject("adodb.connection", connection))) return 0;
        std::string text;
        if (FAILED(os::GetPropertyText(connection.get(), "Version", text))) return 0;
        double version = 0;
        return TextToFloat(text, UserDecimalSeparator(), version) ? version : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void InstallDatabaseComponents(InstallerUI& ui) {
    if (GetAdoVersion() < kRequiredAdoVersion) {
        for (const ComponentInstaller& component : kComponents) {
            ui.SetStatusText(component.status);
            ui.ProcessMessages();
            // By its full path beside the installer: a program of that name in
            // the current folder or on the PATH would run with our rights.
            if (!os::RunAndWait(InstallerFolder() + component.program, component.commandLine))
                ui.ShowMessageDlg("Setup", component.failure, kIconError, kButtonsOk);
        }
    }
    ui.SetStatusText("");
    ui.ProcessMessages();
}

} // namespace setup
