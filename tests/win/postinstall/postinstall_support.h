#pragma once
// What the post-install and destination tests share: registry values set for
// a test and put back after it, environment, current folder and regional
// settings changed for a test's life.
#include <windows.h>

#include <optional>
#include <string>

namespace testpost {

// Registry bytes of a text (UTF-16 with its NUL) and of a DWORD.
std::string RegText(const std::string& text);  // cp1250 in
std::string RegDword(DWORD value);

// Writes a value, creating its key, in the registry view `view` (0 or KEY_WOW64_...).
void SetRegValue(HKEY root, REGSAM view, const std::string& key, const std::string& name, DWORD type,
                 const std::string& bytes);
void DeleteRegValue(HKEY root, REGSAM view, const std::string& key, const std::string& name);
// Removes a key with everything below it; no error when it is not there.
void DeleteRegTree(HKEY root, REGSAM view, const std::string& key);

// One registry value as it was when the object was made, put back (or removed
// again) when it goes.
class SavedRegValue {
public:
    SavedRegValue(HKEY root, REGSAM view, const std::string& key, const std::string& name);
    ~SavedRegValue();
    SavedRegValue(const SavedRegValue&) = delete;
    SavedRegValue& operator=(const SavedRegValue&) = delete;

private:
    HKEY root_;
    REGSAM view_;
    std::string key_, name_;
    bool existed_ = false;
    DWORD type_ = 0;
    std::string bytes_;
};

// An environment variable set (or removed, with nullopt) for the object's life.
class ScopedEnv {
public:
    ScopedEnv(const std::string& name, const std::optional<std::string>& value);
    ~ScopedEnv();
    void Set(const std::optional<std::string>& value);
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::wstring name_;
    std::optional<std::wstring> before_;
};

// The process's current folder for the object's life.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder);
    ~ScopedCurrentFolder();
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::wstring before_;
};

// The user's decimal separator for the object's life.
class ScopedDecimalSeparator {
public:
    explicit ScopedDecimalSeparator(const std::string& separator);
    ~ScopedDecimalSeparator();
    ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
    ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

private:
    std::wstring before_;
};

// Copies a file built beside the tests (a fixture) to `path`.
void CopyFixture(const std::string& fixture, const std::string& path);

} // namespace testpost
