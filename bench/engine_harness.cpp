// bench_engine: harness (a) of the benchmark. Runs the engine's InstallFiles
// on a list and package made by setuppkg, with no window; existing files are
// overwritten or, with --keep, declined.
//
//   bench_engine INSTALLER_FOLDER DESTINATION [--keep]
//   bench_engine --list-only INSTALLER_FOLDER
//
// --list-only times just the list reading an installation does (two walks
// over File1, File2, ..., each lookup reading SETUP.LST anew), so the
// benchmark can give the rereads' share of (a) without touching the engine.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/measure.h"
#include "engine/installer.h"
#include "engine/setup_file.h"
#include "engine/setup_list.h"
#include "os/text.h"

namespace {

class QuietUI : public setup::InstallerUI {
public:
    explicit QuietUI(bool keep) : keep_(keep) {}
    int ShowMessageDlg(const std::string& header, const std::string& text, int, int buttonSet) override {
        if (buttonSet == setup::kButtonsYesNo) {
            ++questions;
            return keep_ ? setup::mrNo : setup::mrYes;
        }
        std::fprintf(stderr, "[%s] %s\n", header.c_str(), text.c_str());
        return setup::mrOk;
    }
    void SetProgressPosition(int) override {}
    void RepaintNow() override {}
    void SetStatusText(const std::string&) override {}
    void ProcessMessages() override {}

    long questions = 0;

private:
    bool keep_;
};

std::string FolderArgument(const wchar_t* arg) {
    std::string folder = os::Narrow(arg);
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
    return folder;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        if (argc == 3 && std::wstring(argv[1]) == L"--list-only") {
            setup::SetInstallerFolder(FolderArgument(argv[2]));
            bench::Stopwatch watch;
            long entries = 0;
            for (int pass = 0; pass < 2; ++pass)
                setup::EnumerateInstFiles(setup::ReadSetupValue, [&](const setup::TInstFile&) {
                    ++entries;
                    return true;
                });
            bench::PrintResult(true, watch, ("lookups=" + std::to_string(entries + 2)).c_str());
            return 0;
        }
        if (argc < 3 || argc > 4 || (argc == 4 && std::wstring(argv[3]) != L"--keep")) {
            std::fputs("usage: bench_engine INSTALLER_FOLDER DESTINATION [--keep]\n"
                       "       bench_engine --list-only INSTALLER_FOLDER\n", stderr);
            return 2;
        }
        setup::SetInstallerFolder(FolderArgument(argv[1]));
        QuietUI ui(argc == 4);
        setup::Installer installer(ui);
        bench::Stopwatch watch;
        const bool ok = installer.InstallFiles(os::Narrow(argv[2]));
        bench::PrintResult(ok, watch, ("questions=" + std::to_string(ui.questions)).c_str());
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
