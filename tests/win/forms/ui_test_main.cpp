// The entry of the window tests. Under Wine without a window manager, hiding
// a "managed" top-level window waits two seconds for a state change that
// never comes; unmanaged windows hide at once. Windows ignores the key.
#include <windows.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    HKEY key;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                          &key, nullptr) == ERROR_SUCCESS) {
        static const wchar_t no[] = L"N";
        ::RegSetValueExW(key, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(no), sizeof(no));
        ::RegCloseKey(key);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
