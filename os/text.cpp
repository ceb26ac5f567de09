/*
 * Converts between the program's cp1250 byte strings and the UTF-16 strings the Win32 wide
 * functions take, and turns a Win32 error code into a cp1250 message. Each conversion runs twice:
 * the first call only asks for the length, and the second fills a string of exactly that size.
 */
#include "text.h"

#include <windows.h>

namespace os {

std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(kTextCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(kTextCodePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(kTextCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(kTextCodePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

std::string SysErrorMessage(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                   nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text with LocalAlloc, so it is
    // released with LocalFree once it has been copied into text.
    if (buffer) LocalFree(buffer);
    // System messages end with a period and a line break. Stripping trailing CR, LF, spaces and
    // periods turns "...specified.\r\n" into "...specified".
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    return Narrow(text);
}

} // namespace os
