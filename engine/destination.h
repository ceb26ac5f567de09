#pragma once
// Where the destination folder is proposed from: an installed POHODA's own
// folder, or the system's program-files folder.
#include <windows.h>

#include <cstdint>
#include <string>
#include <variant>

namespace setup {

// A registry value as read: a text or an integer.
using RegistryValue = std::variant<std::string, uint32_t>;
// The value as text: an integer becomes its decimal digits.
std::string RegistryValueText(const RegistryValue& value);

// The "TargetDir" of the newest POHODA release (2009 down to 2002) whose key
// opens and holds a non-empty one; empty when there is none. Raises
// ERegistryException "Invalid data type for 'TargetDir'" for one that is not a string.
std::string FindPohodaFolder();

// "ProgramFilesDir" as text; on Windows 6 and later only its drive ("C:", or
// "\\server\share"). Raises the errors of ReadRegistryValue.
std::string GetProgramFilesBase();

// The part of `programFiles` that GetProgramFilesBase proposes on a system of that age.
std::string ProgramFilesBaseFor(const std::string& programFiles, bool vistaOrLater);

// One value below `root`, read as a 32-bit program reads it: a string (not
// expanded), an integer, or the bytes of a binary value as text. Raises
// ERegistryException with the system's message for the last error when the
// key does not open, and with the message of ERROR_CANTREAD for a missing
// value, another data type or a binary value that reads short.
RegistryValue ReadRegistryValue(HKEY root, const std::string& keyPath, const std::string& valueName);

// GetVersionEx succeeds and reports a major version of 6 or more.
bool IsWindowsVistaOrLater();

} // namespace setup
