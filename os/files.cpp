/*
 * Wraps the wide Win32 file calls behind narrow strings, converting with Widen and Narrow.
 * Failures come back as false, an empty string or an invalid handle. The exception is
 * ReadWholeFile, which raises EInOutError with the last error's code and its text.
 */
#include "files.h"

#include <windows.h>

#include "../engine/errors.h"
#include "text.h"

namespace os {

std::string ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    // A filled buffer means the path may have been cut off, so the buffer doubles until the
    // returned length is shorter than it.
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::string narrow = Narrow(path);
    // ':' counts as a separator, so "C:app.exe" gives "C:". A path with no separator gives an
    // empty string.
    const size_t sep = narrow.find_last_of("\\/:");
    return sep == std::string::npos ? std::string() : narrow.substr(0, sep + 1);
}

bool FileExists(const std::string& path) {
    const DWORD a = GetFileAttributesW(Widen(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
    const DWORD a = GetFileAttributesW(Widen(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const std::string& path) { return CreateDirectoryW(Widen(path).c_str(), nullptr) != 0; }

std::string ReadWholeFile(const std::string& path) {
    UniqueFile f(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!f) {
        const int code = static_cast<int>(GetLastError());
        throw setup::EInOutError(code, setup::InOutErrorText(code));
    }
    std::string data;
    LARGE_INTEGER size{};
    // The reserve is only a hint, and it is skipped at 1 GiB and above. The loop reads until
    // ReadFile returns zero bytes, so a file that changes size is still read whole.
    if (GetFileSizeEx(f.get(), &size) && size.QuadPart > 0 && size.QuadPart < (1LL << 30))
        data.reserve(static_cast<size_t>(size.QuadPart));
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(f.get(), buffer, sizeof buffer, &got, nullptr)) {
            const int code = static_cast<int>(GetLastError());
            throw setup::EInOutError(code, setup::InOutErrorText(code));
        }
        if (got == 0) break;
        data.append(buffer, got);
    }
    return data;
}

UniqueFile OpenExclusiveForReading(const std::string& path) {
    // A share mode of 0 makes other opens of the file fail while this handle is held.
    return UniqueFile(CreateFileW(Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

namespace {

std::string FromSystemCall(UINT (WINAPI *call)(LPWSTR, UINT)) {
    // The installer's folders are read with room for at most 100 characters.
    wchar_t buffer[101];
    // When the folder does not fit, the call returns the size it needs, which is more than 100. It
    // returns 0 on failure. Both cases give an empty string.
    const UINT n = call(buffer, 100);
    if (n == 0 || n > 100) return {};
    return Narrow(std::wstring(buffer, n));
}

} // namespace

std::string WindowsDirectory() { return FromSystemCall(GetWindowsDirectoryW); }
std::string SystemDirectory() { return FromSystemCall(GetSystemDirectoryW); }

} // namespace os
