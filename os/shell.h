#pragma once
// Shell services of the installer: special folders and shell links.
// COM must be initialised on the calling thread (os::ComScope) for the links.
#include <shobjidl.h>

#include <string>

#include "com.h"

namespace os {

// The file-system path of a special folder (CSIDL_...), at most MAX_PATH
// characters; empty when the system cannot resolve it.
std::string SpecialFolderPath(int csidl);

// A shell link object held by its link and file interfaces. The wide link
// interface keeps Czech paths intact whatever the system's ANSI code page.
class ShellLink {
public:
    // Raises EOSError with the system's text when the object or an interface cannot be had.
    ShellLink();

    // The results of these are not looked at: a link that cannot be set up or
    // saved is simply missing.
    void SetArguments(const std::string& arguments);
    void SetPath(const std::string& path);
    void SetWorkingDirectory(const std::string& folder);
    bool Save(const std::string& fileName);

private:
    ComPtr<IShellLinkW> link_;
    ComPtr<IPersistFile> file_;
};

} // namespace os
