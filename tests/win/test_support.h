#pragma once
// What the engine tests under Wine share: scratch folders, packages made by
// the builder, and a scripted stand-in for the wizard.
#include <deque>
#include <string>
#include <vector>

#include "engine/installer_ui.h"

namespace testwin {

// A fresh folder below the temp folder, removed at the end of the test.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& tag);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; } // cp1250, no trailing separator
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }
private:
    std::string path_;
};

struct Entry {
    std::string name;        // cp1250
    std::string placeholder; // "(AppPath)", "(WinPath)", "(WinSysPath)"
    std::string subfolder;
    bool registerLibrary = false;
    std::string content;
};

// Writes SETUP.LST and SETUP.PKG for the entries into `folder` with the package builder.
void BuildPackage(const std::string& folder, const std::vector<Entry>& entries,
                  const std::string& extraKeys = "");  // manifest lines, cp1250 like every text here

std::string ReadFileBytes(const std::string& path);      // throws when missing
void WriteFileBytes(const std::string& path, const std::string& data);
bool Exists(const std::string& path);
std::string RandomBytes(size_t n, unsigned seed);
std::string FixtureFolder(); // where the test executable and its fixtures lie, with separator

// One thing the engine did towards the user.
struct UiEvent {
    enum Kind { Message, Progress, Repaint, Status, Process } kind;
    std::string header, text;
    int icon = 0, buttons = 0, value = 0;
};

class ScriptedUI : public setup::InstallerUI {
public:
    std::deque<int> answers;  // taken in order by the questions; mrOk when empty
    std::vector<UiEvent> events;

    int ShowMessageDlg(const std::string& header, const std::string& text, int icon, int buttons) override;
    void SetProgressPosition(int position) override;
    void RepaintNow() override;
    void SetStatusText(const std::string& text) override;
    void ProcessMessages() override;

    std::vector<UiEvent> Messages() const;
    std::vector<int> ProgressValues() const;
};

} // namespace testwin
