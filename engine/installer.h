#pragma once
// Extraction of the package's files into their destinations.
#include <cstdint>
#include <memory>
#include <string>

#include "installer_ui.h"
#include "package_stream.h"

namespace setup {

class Installer {
public:
    explicit Installer(InstallerUI& ui) : ui_(ui) {}

    // Writes every entry of the list to its destination. True when every entry
    // was handled; false after an error it has reported itself. Errors it does
    // not catch (list unreadable, a size that is no integer, a package or an
    // existing target that cannot be opened) propagate as exceptions.
    bool InstallFiles(const std::string& destination);

    // The progress handler of the package stream.
    void UpdateInstallProgress();

    // Self-registers a written library; reports a failing registration only.
    void RegisterLibrary(const std::string& path);

    // Sum of the entry sizes of the last run. Kept in 64 bits: a 32-bit sum of
    // several large files would wrap and send the bar backwards.
    int64_t FTotalSize = 0;

private:
    bool WriteEntry(const std::string& fullPath, int32_t size);

    InstallerUI& ui_;
    DecompressionStream* FPackageStream = nullptr;
};

} // namespace setup
