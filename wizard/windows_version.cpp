/*
 * Sorts the version reported by GetVersionExA into the release classes listed in the header.
 * GetWindowsVersionClass reads the version and passes it to WindowsVersionClassOf. SetWindowAlpha
 * reads the version again and changes opacity only on NT 5 or later.
 */
#include "windows_version.h"

namespace wizard {

int WindowsVersionClassOf(bool haveVersion, const OSVERSIONINFOA& v) {
    if (!haveVersion) return 0;
    if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        if (v.dwMajorVersion != 4) return 0;
        switch (v.dwMinorVersion) {
        case 0: return 1;
        // A service-pack string whose second character is 'A' means class 3. For example, " A"
        // gives 3, while an empty string gives 2.
        case 10: return v.szCSDVersion[0] != '\0' && v.szCSDVersion[1] == 'A' ? 3 : 2;
        case 90: return 5;
        default: return 0;
        }
    }
    if (v.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        // NT 5.2 and majors above 6 match no test and fall through to 0.
        if (v.dwMajorVersion <= 4) return 4;
        if (v.dwMajorVersion == 5 && v.dwMinorVersion == 0) return 6;
        if (v.dwMajorVersion == 5 && v.dwMinorVersion == 1) return 7;
        if (v.dwMajorVersion == 6) return 8;
    }
    return 0;
}

namespace {

bool ReadVersion(OSVERSIONINFOA& v) {
    // Zeroing the struct leaves every field 0 if the call fails. The size field must also be set
    // before the call.
    v = OSVERSIONINFOA{};
    v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return GetVersionExA(&v) != 0;
#pragma GCC diagnostic pop
}

} // namespace

int GetWindowsVersionClass() {
    OSVERSIONINFOA v;
    const bool ok = ReadVersion(v);
    return WindowsVersionClassOf(ok, v);
}

void SetWindowAlpha(HWND window, int alpha) {
    OSVERSIONINFOA v;
    ReadVersion(v);
    // The read result is ignored here. After a failure the platform id is 0, so the function
    // returns early.
    if (v.dwPlatformId != VER_PLATFORM_WIN32_NT || v.dwMajorVersion < 5) return;
    // Looked up at run time: the call does not exist before Windows 2000.
    using SetLayeredFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (!user32) return;
    auto setLayered = reinterpret_cast<SetLayeredFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetLayeredWindowAttributes")));
    if (!setLayered) return;
    // The layered style must be on before the alpha is set. The BYTE cast keeps only the low 8
    // bits, so 256 becomes 0.
    SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    setLayered(window, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

} // namespace wizard
