/*
 * Implements the shared test helpers: scratch folders under the temp folder, packages built from
 * Entry lists through the package builder, byte-exact file reading and writing, and seeded random
 * content. ScriptedUI records every engine callback as a UiEvent in call order and answers message
 * dialogs from a queue. Paths are kept as narrow strings and widened with os::Widen before any
 * file system call.
 */
#include "test_support.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/cp1250.h"
#include "os/files.h"
#include "os/text.h"
#include "tools/package_builder.h"

namespace fs = std::filesystem;

namespace testwin {

// The name joins the tag, the process id and a per-process counter, for example
// "setup-test-list-1234-3". Two folders with the same tag in one process, or in parallel
// processes, therefore get different names. Any folder left under the same name is emptied first.
ScratchFolder::ScratchFolder(const std::string& tag) {
    static unsigned counter = 0;
    const fs::path p = fs::temp_directory_path() /
                       (L"setup-test-" + os::Widen(tag) + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(++counter));
    fs::remove_all(p);
    fs::create_directories(p);
    path_ = os::Narrow(p.wstring());
}

// The error_code overloads keep the destructor from throwing. A folder that still cannot be
// removed is left behind without a report.
ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // Read-only files left by a test would stop the removal.
    for (auto& e : fs::recursive_directory_iterator(os::Widen(path_), ec))
        SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(os::Widen(path_), ec);
}

// Each entry's content goes to a file f<i> in a temporary sources folder. Each entry also becomes
// a manifest line "File=f<i>|name|placeholder|subfolder|0 or 1". The name, the subfolder and
// extraKeys are converted from cp1250 to UTF-8, and the placeholder is passed unchanged. The
// sources folder is removed when the function returns, after the builder has read it.
void BuildPackage(const std::string& folder, const std::vector<Entry>& entries, const std::string& extraKeys) {
    ScratchFolder sources("src");
    std::string manifest = setup::Cp1250ToUtf8(extraKeys);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string src = sources / ("f" + std::to_string(i));
        WriteFileBytes(src, entries[i].content);
        manifest += "File=f" + std::to_string(i) + "|" + setup::Cp1250ToUtf8(entries[i].name) + "|" +
                    entries[i].placeholder + "|" + setup::Cp1250ToUtf8(entries[i].subfolder) + "|" +
                    (entries[i].registerLibrary ? "1" : "0") + "\n";
    }
    // Both folders reach the builder as UTF-8 strings through fs::path.
    const auto m = builder::ParseManifest(manifest, fs::path(os::Widen(sources.path())).u8string());
    builder::BuildPackage(m, fs::path(os::Widen(folder)).u8string());
}

// Binary mode keeps "\r\n" and arbitrary bytes unchanged. A file that cannot be opened throws
// runtime_error, which callers count as a mismatch.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(fs::path(os::Widen(path)), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Truncation replaces any earlier content. A write that fails after the open succeeds is not
// reported.
void WriteFileBytes(const std::string& path, const std::string& data) {
    std::ofstream out(fs::path(os::Widen(path)), std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

bool Exists(const std::string& path) { return GetFileAttributesW(os::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// mt19937 is deterministic, so the same n and seed always give the same bytes and the expected
// content can be rebuilt.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

std::string FixtureFolder() { return os::ExecutableFolder(); }

// The dialog is recorded first, then the next scripted answer is consumed. Once the script runs
// out, every further question gets mrOk.
int ScriptedUI::ShowMessageDlg(const std::string& header, const std::string& text, int icon, int buttons) {
    events.push_back({UiEvent::Message, header, text, icon, buttons, 0});
    if (answers.empty()) return setup::mrOk;
    const int a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedUI::SetProgressPosition(int position) { events.push_back({UiEvent::Progress, "", "", 0, 0, position}); }
void ScriptedUI::RepaintNow() { events.push_back({UiEvent::Repaint, "", "", 0, 0, 0}); }
void ScriptedUI::SetStatusText(const std::string& text) { events.push_back({UiEvent::Status, "", text, 0, 0, 0}); }
void ScriptedUI::ProcessMessages() { events.push_back({UiEvent::Process, "", "", 0, 0, 0}); }

// Messages and ProgressValues only filter events; the full ordered record stays in `events`.
std::vector<UiEvent> ScriptedUI::Messages() const {
    std::vector<UiEvent> out;
    for (auto& e : events)
        if (e.kind == UiEvent::Message) out.push_back(e);
    return out;
}

std::vector<int> ScriptedUI::ProgressValues() const {
    std::vector<int> out;
    for (auto& e : events)
        if (e.kind == UiEvent::Progress) out.push_back(e.value);
    return out;
}

} // namespace testwin
