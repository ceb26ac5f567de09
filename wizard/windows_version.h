#pragma once
// The Windows release classes the wizard's look depends on, and the window opacity.
#include <windows.h>

namespace wizard {

// 0 unknown, 1 Windows 95, 2 Windows 98, 3 Windows 98 SE, 4 NT 4 and older,
// 5 Windows Me, 6 Windows 2000, 7 Windows XP, 8 the 6.x releases.
int WindowsVersionClassOf(bool haveVersion, const OSVERSIONINFOA& version);
int GetWindowsVersionClass();

// Sets the opacity (0..255) of a top-level window where the system has layered windows.
void SetWindowAlpha(HWND window, int alpha);

} // namespace wizard
