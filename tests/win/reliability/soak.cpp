// The soak: installs one 1,000-file package again and again into fresh
// folders through the engine (no window), compares every file, and checks that
// the process holds no more handles, GDI/USER objects or memory at the end
// than after the first few installations.
//   setup_soak [INSTALLATIONS=200] [FILES=1000]
// Prints the figures; exits 1 when a file differs, an installation fails or a
// count has grown.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/installer.h"
#include "engine/setup_file.h"
#include "os/text.h"
#include "test_support.h"

using namespace testwin;

namespace {

// Nothing is asked (every folder is fresh) and nothing is shown.
class SilentUI : public setup::InstallerUI {
public:
    int messages = 0;
    int ShowMessageDlg(const std::string& header, const std::string& text, int, int) override {
        ++messages;
        std::printf("message: [%s] %s\n", header.c_str(), text.c_str());
        return setup::mrOk;
    }
    void SetProgressPosition(int) override {}
    void RepaintNow() override {}
    void SetStatusText(const std::string&) override {}
    void ProcessMessages() override {}
};

struct Counts {
    size_t handles = 0;   // kernel handles, registry keys included
    DWORD gdi = 0, user = 0;
    size_t heapBytes = 0; // bytes in blocks allocated from the process's heaps
    size_t privateKB = 0;   // committed private memory
};

// Counted by asking about each handle value in turn (Wine's
// GetProcessHandleCount answers 0). Handle values are handed out lowest
// first, so a long stretch of unused values means the rest are unused too.
size_t CountHandles() {
    size_t n = 0, misses = 0;
    for (uintptr_t v = 4; misses < 4096; v += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(v), &flags)) ++n, misses = 0;
        else ++misses;
    }
    return n;
}

size_t HeapBytesInUse() {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    size_t bytes = 0;
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
        HeapUnlock(heap);
    }
    return bytes;
}

// Committed private memory, summed over the address space: Wine's
// GetProcessMemoryInfo leaves the private bytes at 0.
size_t PrivateKB() {
    size_t bytes = 0;
    MEMORY_BASIC_INFORMATION m;
    for (const char* at = nullptr; VirtualQuery(at, &m, sizeof m) == sizeof m; at = static_cast<const char*>(m.BaseAddress) + m.RegionSize) {
        if (m.State == MEM_COMMIT && m.Type == MEM_PRIVATE) bytes += m.RegionSize;
        if (static_cast<const char*>(m.BaseAddress) + m.RegionSize < at) break;
    }
    return bytes / 1024;
}

Counts Measure() {
    Counts c;
    c.handles = CountHandles();
    c.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    c.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    c.heapBytes = HeapBytesInUse();
    c.privateKB = PrivateKB();
    return c;
}

void Print(const char* when, int run, const Counts& c) {
    std::printf("%-9s %4d  handles %4zu  gdi %3lu  user %3lu  heap in use %9zu B  private %7zu KB\n", when, run,
                c.handles, static_cast<unsigned long>(c.gdi), static_cast<unsigned long>(c.user), c.heapBytes,
                c.privateKB);
    std::fflush(stdout);
}

// A mix a product really ships: text, incompressible bytes, empty files,
// files in ten subfolders, and one library that registers itself.
std::vector<Entry> Product(int files) {
    std::vector<Entry> entries;
    const std::string library = ReadFileBytes(FixtureFolder() + "regfixture.dll");
    for (int i = 0; i < files; ++i) {
        Entry e;
        e.name = "soubor" + std::to_string(i) + (i % 3 ? ".txt" : ".bin");
        e.placeholder = "(AppPath)";
        if (i % 10 == 9) e.subfolder = "složka" + std::to_string(i % 100 / 10);
        if (i == 0) {
            e.name = "knihovna.dll";
            e.registerLibrary = true;
            e.content = library;
        } else if (i % 50 == 7) {
            e.content = "";
        } else if (i % 3 == 0) {
            e.content = RandomBytes(static_cast<size_t>(i * 37 % 20000), static_cast<unsigned>(i));
        } else {
            for (int k = 0; e.content.size() < static_cast<size_t>(i * 53 % 30000); ++k)
                e.content += "Řádek " + std::to_string(k) + " souboru " + std::to_string(i) + "\r\n";
        }
        entries.push_back(e);
    }
    return entries;
}

bool RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = d.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
            else DeleteFileW(path.c_str());
        } while (FindNextFileW(h, &d));
        FindClose(h);
    }
    return RemoveDirectoryW(folder.c_str()) != 0;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    const int files = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int warmUp = runs < 5 ? runs : 5;
    ScratchFolder installer("soak-inst"), work("soak-dest");
    const std::vector<Entry> entries = Product(files);
    BuildPackage(installer.path(), entries);
    setup::SetInstallerFolder(installer.path() + "\\");

    int failures = 0;
    Counts baseline{};
    const DWORD started = GetTickCount();
    DWORD engineMs = 0;
    for (int run = 1; run <= runs; ++run) {
        const std::string dest = work / ("run" + std::to_string(run));
        CreateDirectoryW(os::Widen(dest).c_str(), nullptr);
        {
            SilentUI ui;
            setup::Installer engine(ui);
            bool ok = false;
            const DWORD t = GetTickCount();
            try {
                ok = engine.InstallFiles(dest);
                engineMs += GetTickCount() - t;
            } catch (const std::exception& e) {
                std::printf("run %d: uncaught error: %s\n", run, e.what());
            }
            if (!ok || ui.messages) {
                std::printf("run %d: the installation failed\n", run);
                ++failures;
            }
        }
        int differing = 0;
        for (const Entry& e : entries) {
            const std::string path = dest + "\\" + (e.subfolder.empty() ? "" : e.subfolder + "\\") + e.name;
            try {
                if (ReadFileBytes(path) != e.content) ++differing;
            } catch (const std::exception&) {
                ++differing;
            }
        }
        if (differing) {
            std::printf("run %d: %d files differ\n", run, differing);
            ++failures;
        }
        if (!RemoveTree(os::Widen(dest))) std::printf("run %d: the folder could not be removed\n", run);
        if (run == 1) Print("first", run, Measure());
        if (run == warmUp) {
            baseline = Measure();
            Print("baseline", run, baseline);
        }
        if (run > warmUp && (run % (runs / 10 > 0 ? runs / 10 : 1) == 0 || run == runs)) Print("run", run, Measure());
    }
    const double seconds = (GetTickCount() - started) / 1000.0;
    setup::SetInstallerFolder("");
    const Counts end = Measure();
    Print("end", runs, end);
    std::printf("%d installations of %d files in %.1f s (engine %.2f s each), %d failed\n", runs, files, seconds,
                engineMs / 1000.0 / runs, failures);

    // Handles and window-system objects may not grow at all. The heap and the
    // private memory get a margin for caches that settle after the first runs;
    // a leak of even a few bytes per file outgrows it over the long soak.
    bool grown = false;
    const auto check = [&](bool ok, const char* what) {
        if (!ok) std::printf("%s grew\n", what), grown = true;
    };
    check(end.handles <= baseline.handles, "handles");
    check(end.gdi <= baseline.gdi && end.user <= baseline.user, "GDI/USER objects");
    check(end.heapBytes <= baseline.heapBytes + 64 * 1024, "heap in use");
    check(end.privateKB <= baseline.privateKB + 4096, "private memory");
    return failures || grown ? 1 : 0;
}
