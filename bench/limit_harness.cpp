// bench_limit: harness (b) of the benchmark, the physical limit. Inflates the
// same package and writes the same files with the same buffer sizes as the
// engine (64 KiB compressed blocks, 61,440-byte writes), but knows names and
// sizes from a plain index read once, and does nothing else per file.
//
//   bench_limit PACKAGE INDEX DESTINATION [--reread LIST]
//
// INDEX: one "SUBFOLDER NAME SIZE" line a file, in package order.
// --reread: before each file, open LIST, read it to the end and close it,
// twice (and twice more at the end), as an installation that reads its list
// anew at every lookup must at least do; nothing is searched. This is the
// limit for such an installer.
#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/measure.h"

namespace {

struct Item {
    std::wstring folder, name;
    unsigned long long size = 0;
};

std::vector<Item> ReadIndex(const wchar_t* path) {
    std::vector<Item> items;
    FILE* f = _wfopen(path, L"rb");
    if (!f) return items;
    char folder[260], name[260];
    unsigned long long size = 0;
    while (std::fscanf(f, "%259s %259s %llu", folder, name, &size) == 3) {
        // Index names are plain ASCII.
        items.push_back({std::wstring(folder, folder + std::strlen(folder)),
                         std::wstring(name, name + std::strlen(name)), size});
    }
    std::fclose(f);
    return items;
}

// Opens the list, reads it to the end and closes it; false when that fails.
bool ReadWhole(const wchar_t* path, std::vector<char>& buffer) {
    HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(f, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            ok = false;
            break;
        }
        if (got < buffer.size()) break;
        buffer.resize(buffer.size() * 2); // read again from the start into the larger buffer
        SetFilePointer(f, 0, nullptr, FILE_BEGIN);
    }
    CloseHandle(f);
    return ok;
}

bool Extract(const wchar_t* packagePath, const std::vector<Item>& items, const std::wstring& destination,
             const wchar_t* rereadList) {
    HANDLE package = CreateFileW(packagePath, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (package == INVALID_HANDLE_VALUE) return false;
    static unsigned char input[65536], output[61440];
    z_stream z{};
    inflateInit(&z);
    bool ok = true;
    std::wstring folder;
    std::vector<char> listBuffer(1 << 16);
    for (const Item& item : items) {
        if (rereadList && !(ReadWhole(rereadList, listBuffer) && ReadWhole(rereadList, listBuffer))) {
            ok = false;
            break;
        }
        if (item.folder != folder) {
            folder = item.folder;
            CreateDirectoryW((destination + L"\\" + folder).c_str(), nullptr);
        }
        HANDLE out = CreateFileW((destination + L"\\" + folder + L"\\" + item.name).c_str(), GENERIC_WRITE, 0,
                                 nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE) { ok = false; break; }
        unsigned long long left = item.size;
        while (ok && left > 0) {
            const uInt want = static_cast<uInt>(left < sizeof output ? left : sizeof output);
            z.next_out = output;
            z.avail_out = want;
            while (ok && z.avail_out > 0) {
                if (z.avail_in == 0) {
                    DWORD got = 0;
                    if (!ReadFile(package, input, sizeof input, &got, nullptr) || got == 0) { ok = false; break; }
                    z.next_in = input;
                    z.avail_in = got;
                }
                const int rc = inflate(&z, Z_NO_FLUSH);
                if (rc != Z_OK && rc != Z_BUF_ERROR && !(rc == Z_STREAM_END && z.avail_out == 0)) ok = false;
            }
            DWORD written = 0;
            if (ok && (!WriteFile(out, output, want, &written, nullptr) || written != want)) ok = false;
            left -= want;
        }
        CloseHandle(out);
        if (!ok) break;
    }
    if (ok && rereadList) ok = ReadWhole(rereadList, listBuffer) && ReadWhole(rereadList, listBuffer);
    inflateEnd(&z);
    CloseHandle(package);
    return ok;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool reread = argc == 6 && std::wstring(argv[4]) == L"--reread";
    if (argc != 4 && !reread) {
        std::fputs("usage: bench_limit PACKAGE INDEX DESTINATION [--reread LIST]\n", stderr);
        return 2;
    }
    const std::vector<Item> items = ReadIndex(argv[2]);
    if (items.empty()) {
        std::fputs("bench_limit: the index is missing or empty\n", stderr);
        return 1;
    }
    bench::Stopwatch watch;
    const bool ok = Extract(argv[1], items, argv[3], reread ? argv[5] : nullptr);
    bench::PrintResult(ok, watch, ("files=" + std::to_string(items.size())).c_str());
    return ok ? 0 : 1;
}
