/*
 * Checks two window helpers with Win32 inputs built in code. A table of OSVERSIONINFOA records
 * goes through WindowsVersionClassOf, and each row carries its own label so a failing expectation
 * names the case. SetWindowAlpha is applied to a real popup window, and its layered attributes are
 * read back from the platform.
 */
#include <gtest/gtest.h>

#include "wizard/windows_version.h"

namespace {

// Builds a version record shaped the way the platform reports one. lstrcpynA copies at most the
// buffer's size including the terminator, so a service-pack text longer than szCSDVersion is cut
// rather than overrun.
OSVERSIONINFOA Version(DWORD platform, DWORD major, DWORD minor, const char* servicePack = "") {
    OSVERSIONINFOA v{};
    v.dwOSVersionInfoSize = sizeof v;
    v.dwPlatformId = platform;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    lstrcpynA(v.szCSDVersion, servicePack, sizeof v.szCSDVersion);
    return v;
}

// For 4.10 the service-pack text decides between classes: " A " gives 3, while "AB" or an empty
// text stays at 2.
TEST(WindowsVersionClass, Table) {
    const DWORD k9x = VER_PLATFORM_WIN32_WINDOWS, kNt = VER_PLATFORM_WIN32_NT;
    struct Case {
        const char* what;
        OSVERSIONINFOA v;
        int expected;
    };
    const Case cases[] = {
        {"Windows 95", Version(k9x, 4, 0), 1},
        {"Windows 98", Version(k9x, 4, 10), 2},
        {"Windows 98 with another service-pack text", Version(k9x, 4, 10, "AB"), 2},
        {"Windows 98 SE", Version(k9x, 4, 10, " A "), 3},
        {"Windows Me", Version(k9x, 4, 90), 5},
        {"9x, unknown minor", Version(k9x, 4, 50), 0},
        {"9x, major 5", Version(k9x, 5, 0), 0},
        {"NT 3.51", Version(kNt, 3, 51), 4},
        {"NT 4", Version(kNt, 4, 0), 4},
        {"Windows 2000", Version(kNt, 5, 0), 6},
        {"Windows XP", Version(kNt, 5, 1), 7},
        {"Windows Server 2003 / XP 64-bit", Version(kNt, 5, 2), 0},
        {"Vista", Version(kNt, 6, 0), 8},
        {"Windows 7", Version(kNt, 6, 1), 8},
        {"Windows 8.1 and later as they report themselves", Version(kNt, 6, 3), 8},
        {"Windows 10 reporting 10.0", Version(kNt, 10, 0), 0},
        {"Win32s", Version(VER_PLATFORM_WIN32s, 3, 10), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(wizard::WindowsVersionClassOf(true, c.v), c.expected) << c.what;
    // With false as the first argument the result is 0, even for an NT 6.1 record that maps to 8
    // in the table.
    EXPECT_EQ(wizard::WindowsVersionClassOf(false, Version(kNt, 6, 1)), 0);
}

TEST(SetWindowAlpha, MakesTheWindowLayeredWithTheOpacity) {
    HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    wizard::SetWindowAlpha(w, 0);
    EXPECT_TRUE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED);
    // alpha starts at 1, so reading back 0 shows that the call really wrote the value.
    BYTE alpha = 1;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(w, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
    // A second call on a window that is already layered must still change its opacity.
    wizard::SetWindowAlpha(w, 255);
    ASSERT_TRUE(GetLayeredWindowAttributes(w, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 255);
    DestroyWindow(w);
}

} // namespace
