#pragma once
// Our texts are cp1250 bytes; Win32 is called through its wide functions so
// Czech texts and names come out right whatever the system's ANSI code page.
#include <string>

namespace os {

constexpr unsigned kTextCodePage = 1250;

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);
// The system's message for an error code, without a trailing line end.
std::string SysErrorMessage(unsigned long code);

} // namespace os
