/*
 * Resolves special folders to file-system paths, and builds shell links through one object held by
 * two interfaces: IShellLinkW to set the link up and IPersistFile to save it.
 */
#include "shell.h"

#include <shlobj.h>

#include "text.h"

namespace os {

std::string SpecialFolderPath(int csidl) {
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &pidl)) || !pidl) return {};
    wchar_t path[MAX_PATH + 1] = {};
    const BOOL ok = SHGetPathFromIDListW(pidl, path);
    // The ID list is freed before the result is returned, whether or not the path conversion
    // succeeded.
    CoTaskMemFree(pidl);
    return ok ? Narrow(path) : std::string();
}

ShellLink::ShellLink() {
    OleCheck(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link_.put_void()));
    // file_ comes from the same object as link_, so Save writes the link set up through link_.
    OleCheck(link_.As(file_));
}

void ShellLink::SetArguments(const std::string& arguments) { link_->SetArguments(Widen(arguments).c_str()); }
void ShellLink::SetPath(const std::string& path) { link_->SetPath(Widen(path).c_str()); }
void ShellLink::SetWorkingDirectory(const std::string& folder) {
    link_->SetWorkingDirectory(Widen(folder).c_str());
}
bool ShellLink::Save(const std::string& fileName) {
    return SUCCEEDED(file_->Save(Widen(fileName).c_str(), FALSE));
}

} // namespace os
