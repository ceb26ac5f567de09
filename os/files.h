#pragma once
// File-system services of the installer, over the wide Win32 calls.
#include <cstdint>
#include <string>

#include "handles.h"

namespace os {

// The running executable's folder with its trailing separator.
std::string ExecutableFolder();

// A file (not a folder) exists at the path.
bool FileExists(const std::string& path);
// A folder exists at the path.
bool DirectoryExists(const std::string& path);
// Creates one folder level; false when it fails.
bool CreateDir(const std::string& path);

// Reads a whole file; raises EInOutError with the platform's text ("File not found", ...).
std::string ReadWholeFile(const std::string& path);

// Opens an existing file for reading with no sharing; an invalid handle when it fails.
UniqueFile OpenExclusiveForReading(const std::string& path);

std::string WindowsDirectory();  // empty when the call fails
std::string SystemDirectory();   // empty when the call fails

} // namespace os
