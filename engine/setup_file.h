#pragma once
// The list and package files beside the installer.
#include <cstdint>
#include <string>

namespace setup {

// The installer's folder (with its trailing separator): the executable's own,
// unless a test has pointed it elsewhere.
std::string InstallerFolder();
void SetInstallerFolder(const std::string& folderWithSeparator);

// The value of `key` in SETUP.LST, read anew at every call. Raises the
// platform's I/O error when the list cannot be read.
std::string ReadSetupValue(const std::string& key);

// The package's size times the scale factor in 32-bit arithmetic, or 0 when
// the package is missing or held open elsewhere.
int32_t GetScaledPackageSize();

// DATA1 matches the package.
bool CheckPackage();

} // namespace setup
