#include "setup_file.h"

#include <windows.h>

#include "../os/files.h"
#include "../os/text.h"
#include "errors.h"
#include "setup_list.h"

namespace setup {
namespace {
std::string g_folderOverride;
}

std::string InstallerFolder() { return g_folderOverride.empty() ? os::ExecutableFolder() : g_folderOverride; }

void SetInstallerFolder(const std::string& folderWithSeparator) { g_folderOverride = folderWithSeparator; }

namespace {

[[noreturn]] void ThrowLastInOutError() {
    const int code = static_cast<int>(GetLastError());
    throw EInOutError(code, InOutErrorText(code));
}

// Reads the whole list with one read call (a byte more than its size, to see
// that it ends there) into `buffer`, which keeps its memory between lookups:
// under Wine a fresh block for a large list costs more than reading it.
std::string_view ReadList(std::string& buffer) {
    os::UniqueFile f(CreateFileW(os::Widen(InstallerFolder() + kListFileName).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!f) ThrowLastInOutError();
    LARGE_INTEGER size{};
    if (GetFileSizeEx(f.get(), &size) && size.QuadPart >= 0 && size.QuadPart < (1LL << 30) &&
        static_cast<size_t>(size.QuadPart) >= buffer.size())
        buffer.resize(static_cast<size_t>(size.QuadPart) + 1);
    if (buffer.empty()) buffer.resize(16384);
    size_t filled = 0;
    for (;;) {
        if (filled == buffer.size()) buffer.resize(buffer.size() * 2);
        DWORD got = 0;
        if (!ReadFile(f.get(), &buffer[filled], static_cast<DWORD>(buffer.size() - filled), &got, nullptr))
            ThrowLastInOutError();
        filled += got;
        if (got == 0 || filled < buffer.size()) break;
    }
    return std::string_view(buffer.data(), filled);
}

} // namespace

std::string ReadSetupValue(const std::string& key) {
    // Only the memory is kept: the list itself is read anew at every call.
    thread_local std::string buffer;
    return FindSetupValue(ReadList(buffer), key);
}

int32_t GetScaledPackageSize() {
    const std::string path = InstallerFolder() + kPackageFileName;
    if (!os::FileExists(path)) return 0;
    os::UniqueFile f = os::OpenExclusiveForReading(path);
    if (!f) return 0;
    const DWORD low = GetFileSize(f.get(), nullptr);
    return ScalePackageSize(low);
}

bool CheckPackage() {
    const int32_t expected = TryParseListInt(ReadSetupValue("DATA1")).value_or(-1);
    return expected == GetScaledPackageSize();
}

} // namespace setup
