#include "setup_file.h"

#include <windows.h>

#include "../os/files.h"
#include "setup_list.h"

namespace setup {
namespace {
std::string g_folderOverride;
}

std::string InstallerFolder() { return g_folderOverride.empty() ? os::ExecutableFolder() : g_folderOverride; }

void SetInstallerFolder(const std::string& folderWithSeparator) { g_folderOverride = folderWithSeparator; }

std::string ReadSetupValue(const std::string& key) {
    return FindSetupValue(os::ReadWholeFile(InstallerFolder() + kListFileName), key);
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
