/*
 * Lets the post-install tests change the registry, the environment, the current folder and the
 * user's decimal separator, and put each one back afterwards. SavedRegValue, ScopedEnv,
 * ScopedCurrentFolder and ScopedDecimalSeparator read the old state in their constructors and
 * restore it in their destructors, so each must outlive the code that relies on the change.
 * RegText and RegDword build the raw bytes that SetRegValue stores, and CopyFixture puts fixture
 * executables where a test needs them.
 */
#include "postinstall_support.h"

#include <cstring>
#include <stdexcept>

#include "os/handles.h"
#include "os/text.h"
#include "test_support.h"

namespace testpost {
namespace {

// Any status other than ERROR_SUCCESS becomes a runtime_error that names the step and gives the
// system's text for the status.
void Check(LSTATUS rc, const std::string& what) {
    if (rc != ERROR_SUCCESS) throw std::runtime_error(what + ": " + os::SysErrorMessage(rc));
}

} // namespace

std::string RegText(const std::string& text) {
    const std::wstring wide = os::Widen(text);
    // The size counts the terminating NUL, so "ab" gives 3 x 2 = 6 bytes.
    return std::string(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * sizeof(wchar_t));
}

// These are the four bytes in memory order, which is little-endian on Windows, as REG_DWORD
// expects.
std::string RegDword(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

void SetRegValue(HKEY root, REGSAM view, const std::string& key, const std::string& name, DWORD type,
                 const std::string& bytes) {
    HKEY raw = nullptr;
    // RegCreateKeyExW opens the key or creates it, and view selects the 32- or 64-bit registry
    // view.
    Check(RegCreateKeyExW(root, os::Widen(key).c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &raw,
                          nullptr),
          "create " + key);
    os::UniqueRegKey k(raw);
    Check(RegSetValueExW(k.get(), os::Widen(name).c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                         static_cast<DWORD>(bytes.size())),
          "set " + name);
}

void DeleteRegValue(HKEY root, REGSAM view, const std::string& key, const std::string& name) {
    HKEY raw = nullptr;
    // A key that does not open means there is nothing to delete, and the delete's own status is
    // ignored as well.
    if (RegOpenKeyExW(root, os::Widen(key).c_str(), 0, KEY_SET_VALUE | view, &raw) != ERROR_SUCCESS) return;
    os::UniqueRegKey k(raw);
    RegDeleteValueW(k.get(), os::Widen(name).c_str());
}

void DeleteRegTree(HKEY root, REGSAM view, const std::string& key) {
    // The key is split at its last backslash, and the leaf is deleted through its parent. A key
    // with no backslash is deleted directly under root.
    const size_t sep = key.find_last_of('\\');
    const std::string parent = sep == std::string::npos ? std::string() : key.substr(0, sep);
    const std::string leaf = key.substr(sep == std::string::npos ? 0 : sep + 1);
    HKEY raw = nullptr;
    if (RegOpenKeyExW(root, os::Widen(parent).c_str(), 0, KEY_ALL_ACCESS | view, &raw) != ERROR_SUCCESS) return;
    os::UniqueRegKey k(raw);
    RegDeleteTreeW(k.get(), os::Widen(leaf).c_str());
    // RegDeleteKeyExW removes only a key without subkeys, so the tree delete comes first. It takes
    // the view so that the copy in the chosen view is removed.
    RegDeleteKeyExW(k.get(), os::Widen(leaf).c_str(), view, 0);
}

SavedRegValue::SavedRegValue(HKEY root, REGSAM view, const std::string& key, const std::string& name)
    : root_(root), view_(view), key_(key), name_(name) {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(root, os::Widen(key).c_str(), 0, KEY_QUERY_VALUE | view, &raw) != ERROR_SUCCESS) return;
    os::UniqueRegKey k(raw);
    DWORD size = 0;
    const std::wstring value = os::Widen(name);
    // The first query only learns the size. The second fills the buffer, and the resize after it
    // keeps just the bytes returned.
    if (RegQueryValueExW(k.get(), value.c_str(), nullptr, &type_, nullptr, &size) != ERROR_SUCCESS) return;
    bytes_.resize(size);
    // existed_ becomes true only when the data query succeeds; otherwise the destructor deletes
    // the value.
    existed_ = RegQueryValueExW(k.get(), value.c_str(), nullptr, &type_, reinterpret_cast<BYTE*>(bytes_.data()),
                                &size) == ERROR_SUCCESS;
    bytes_.resize(size);
}

SavedRegValue::~SavedRegValue() {
    try {
        if (existed_)
            SetRegValue(root_, view_, key_, name_, type_, bytes_);
        else
            DeleteRegValue(root_, view_, key_, name_);
    } catch (const std::exception&) {
        // A destructor must not throw; the next run starts from its own state.
    }
}

ScopedEnv::ScopedEnv(const std::string& name, const std::optional<std::string>& value) : name_(os::Widen(name)) {
    wchar_t buffer[32768];
    // A result of 0 means unset, so an empty variable comes back as unset. A result of 32768 or
    // more leaves before_ empty as well.
    const DWORD n = GetEnvironmentVariableW(name_.c_str(), buffer, 32768);
    if (n > 0 && n < 32768) before_ = std::wstring(buffer, n);
    Set(value);
}

ScopedEnv::~ScopedEnv() { SetEnvironmentVariableW(name_.c_str(), before_ ? before_->c_str() : nullptr); }

void ScopedEnv::Set(const std::optional<std::string>& value) {
    // A null value removes the variable.
    SetEnvironmentVariableW(name_.c_str(), value ? os::Widen(*value).c_str() : nullptr);
}

ScopedCurrentFolder::ScopedCurrentFolder(const std::string& folder) {
    wchar_t buffer[MAX_PATH];
    before_.assign(buffer, GetCurrentDirectoryW(MAX_PATH, buffer));
    // The old folder is saved before the change, and a folder that cannot be entered throws
    // instead of leaving the test in the wrong place.
    if (!SetCurrentDirectoryW(os::Widen(folder).c_str())) throw std::runtime_error("cannot enter " + folder);
}

ScopedCurrentFolder::~ScopedCurrentFolder() { SetCurrentDirectoryW(before_.c_str()); }

ScopedDecimalSeparator::ScopedDecimalSeparator(const std::string& separator) {
    wchar_t buffer[8] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8);
    before_ = buffer;
    // The old separator is kept so that the destructor can restore it. A failed change throws
    // rather than letting a test run with the wrong separator.
    if (!SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, os::Widen(separator).c_str()))
        throw std::runtime_error("cannot set the decimal separator");
}

ScopedDecimalSeparator::~ScopedDecimalSeparator() {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, before_.c_str());
}

void CopyFixture(const std::string& fixture, const std::string& path) {
    // FALSE lets the copy overwrite a file that already exists at path.
    if (!CopyFileW(os::Widen(testwin::FixtureFolder() + fixture).c_str(), os::Widen(path).c_str(), FALSE))
        throw std::runtime_error("cannot copy " + fixture + " to " + path);
}

} // namespace testpost
