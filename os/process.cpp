/*
 * Starts a child process and blocks until it exits. It reports true only when the start, the wait
 * and the reading of the exit code all succeed.
 */
#include "process.h"

#include <windows.h>

#include "handles.h"
#include "text.h"

namespace os {

bool RunAndWait(const std::string& application, const std::string& commandLine, unsigned long* exitCode) {
    const std::wstring program = Widen(application);
    std::wstring line = Widen(commandLine);  // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return false;
    // The handles are wrapped right after creation so both are closed on every return, including a
    // failed wait.
    UniqueKernelHandle process(info.hProcess);
    UniqueKernelHandle thread(info.hThread);
    if (WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0) return false;
    DWORD code = 0;
    if (!GetExitCodeProcess(process.get(), &code)) return false;
    // The exit code is written only on full success.
    if (exitCode) *exitCode = code;
    return true;
}

} // namespace os
