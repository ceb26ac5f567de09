#include "destination.h"

#include "../os/registry.h"
#include "../os/text.h"
#include "errors.h"

namespace setup {
namespace {

const char* const kPohodaKey = "\\SOFTWARE\\StormWare\\Pohoda\\";
const int kNewestPohoda = 2009, kOldestPohoda = 2002;

// The registry is read as the shipped 32-bit program reads it, so every build
// proposes the same folders: a 32-bit POHODA writes its keys into that view.
const REGSAM kView = os::kThirtyTwoBitView;

} // namespace

std::string RegistryValueText(const RegistryValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::to_string(std::get<uint32_t>(value));
}

std::string FindPohodaFolder() {
    // Read access is enough to read a folder: asking for full access would
    // miss every POHODA when the installer runs without administrator rights.
    os::Registry registry(KEY_READ | kView, HKEY_LOCAL_MACHINE);
    std::string result;
    for (int year = kNewestPohoda; year >= kOldestPohoda && result.empty(); --year) {
        if (!registry.OpenKey(kPohodaKey + std::to_string(year), false)) continue;
        if (registry.ValueExists("TargetDir")) result = registry.ReadString("TargetDir");
        registry.CloseKey();
    }
    return result;
}

std::string ProgramFilesBaseFor(const std::string& programFiles, bool vistaOrLater) {
    if (!vistaOrLater) return programFiles;
    if (programFiles.size() >= 2 && programFiles[1] == ':') return programFiles.substr(0, 2);
    if (programFiles.compare(0, 2, "\\\\") == 0) {
        // Up to the separator that ends the share name.
        const size_t afterServer = programFiles.find('\\', 2);
        if (afterServer == std::string::npos) return programFiles;
        return programFiles.substr(0, programFiles.find('\\', afterServer + 1));
    }
    return {};
}

std::string GetProgramFilesBase() {
    const RegistryValue value =
        ReadRegistryValue(HKEY_LOCAL_MACHINE, "\\Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
    return ProgramFilesBaseFor(RegistryValueText(value), IsWindowsVistaOrLater());
}

RegistryValue ReadRegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName) {
    os::Registry registry(KEY_QUERY_VALUE | kView, root);
    if (!registry.OpenKeyReadOnly(keyPath)) throw ERegistryException(os::SysErrorMessage(GetLastError()));
    switch (registry.GetDataType(valueName)) {
    case os::RegDataType::String:
    case os::RegDataType::ExpandString:
        return registry.ReadString(valueName);
    case os::RegDataType::Integer:
        return registry.ReadInteger(valueName);
    case os::RegDataType::Binary: {
        const int size = registry.GetDataSize(valueName);
        if (size >= 0) {
            std::string bytes(static_cast<size_t>(size), '\0');
            if (registry.ReadBinaryData(valueName, bytes.data(), size) == size) return bytes;
        }
        break;
    }
    case os::RegDataType::Unknown:
        break;
    }
    throw ERegistryException(os::SysErrorMessage(ERROR_CANTREAD));
}

bool IsWindowsVistaOrLater() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionExW(&info) && info.dwMajorVersion >= 6;
}

} // namespace setup
