#pragma once
// Child processes of the installer.
#include <string>

namespace os {

// Starts the program at `application` (a full path: no folder is searched)
// with `commandLine` as the command line the child sees, in the installer's
// environment and current folder, and waits for it to end without a time limit.
// False when it did not start or could not be waited for. `exitCode`, when
// given, receives the child's exit code.
bool RunAndWait(const std::string& application, const std::string& commandLine,
                unsigned long* exitCode = nullptr);

} // namespace os
