#pragma once
// What both Windows harnesses report about their own run, on one line the
// benchmark script reads: wall and CPU seconds of the timed part, and the
// process's peak memory as Windows (here Wine) accounts it.
#include <windows.h>
#include <psapi.h>

#include <cstdio>

namespace bench {

class Stopwatch {
public:
    Stopwatch() {
        QueryPerformanceFrequency(&frequency_);
        QueryPerformanceCounter(&start_);
        cpuStart_ = ProcessCpuSeconds();
    }
    double WallSeconds() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - start_.QuadPart) / static_cast<double>(frequency_.QuadPart);
    }
    double CpuSeconds() const { return ProcessCpuSeconds() - cpuStart_; }

    static double ProcessCpuSeconds() {
        FILETIME created, exited, kernel, user;
        if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
        auto seconds = [](const FILETIME& t) {
            return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
        };
        return seconds(kernel) + seconds(user);
    }

private:
    LARGE_INTEGER frequency_{}, start_{};
    double cpuStart_ = 0;
};

// One line: "RESULT ok=1 wall=... cpu=... peak_ws=... peak_pf=..." plus `extra`.
inline void PrintResult(bool ok, const Stopwatch& watch, const char* extra) {
    const double wall = watch.WallSeconds(), cpu = watch.CpuSeconds();
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    std::printf("RESULT ok=%d wall=%.6f cpu=%.6f peak_ws=%llu peak_pf=%llu %s\n", ok ? 1 : 0, wall, cpu,
                static_cast<unsigned long long>(pmc.PeakWorkingSetSize),
                static_cast<unsigned long long>(pmc.PeakPagefileUsage), extra);
    std::fflush(stdout);
}

} // namespace bench
