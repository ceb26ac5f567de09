#include "installer.h"

#include <cmath>
#include <memory>
#include <windows.h>

#include "../os/files.h"
#include "../os/text.h"
#include "errors.h"
#include "setup_file.h"
#include "setup_list.h"

namespace setup {
namespace {

const char* const kCriticalError = "Kritická chyba";

class FileSource : public ByteSource {
public:
    explicit FileSource(HANDLE h) : h_(h) {}
    size_t Read(uint8_t* buffer, size_t size) override {
        DWORD got = 0;
        if (!ReadFile(h_, buffer, static_cast<DWORD>(size), &got, nullptr))
            throw EDecompressionError("Package read failed");
        return got;
    }
private:
    HANDLE h_;
};

// Copies `size` bytes of the stream into an open file through the bounded copy
// buffer; false when the stream cannot deliver them or the file takes them not.
// A size of 0 or less writes nothing.
bool CopyFromStream(DecompressionStream& stream, HANDLE file, int32_t size) {
    if (size <= 0) return true;
    // Not zero-filled: the stream overwrites every byte that is written out.
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[kCopyBufferSize]);
    uint32_t left = static_cast<uint32_t>(size);
    try {
        while (left > 0) {
            const DWORD n = left < kCopyBufferSize ? left : static_cast<DWORD>(kCopyBufferSize);
            stream.ReadExact(buffer.get(), n);
            DWORD written = 0;
            if (!WriteFile(file, buffer.get(), n, &written, nullptr) || written != n) return false;
            left -= n;
        }
    } catch (const EDecompressionError&) {
        return false;
    }
    return true;
}

// Clears the stream pointer on every way out of the run.
struct StreamScope {
    DecompressionStream*& slot;
    ~StreamScope() { slot = nullptr; }
};

} // namespace

bool Installer::InstallFiles(const std::string& destination) {
    FTotalSize = 0;
    EnumerateInstFiles(ReadSetupValue, [&](const TInstFile& f) {
        FTotalSize += f.size;
        return true;
    });

    const std::string packagePath = InstallerFolder() + kPackageFileName;
    os::UniqueFile package = os::OpenExclusiveForReading(packagePath);
    if (!package) throw EFOpenError("Cannot open file " + packagePath);
    FileSource source(package.get());
    DecompressionStream stream(source, [this] { UpdateInstallProgress(); });
    FPackageStream = &stream;
    StreamScope scope{FPackageStream};

    bool result = true;
    std::string folder;
    EnumerateInstFiles(ReadSetupValue, [&](const TInstFile& f) {
        if (f.destination == "(AppPath)") {
            if (f.subfolder.empty()) {
                folder = destination + "\\";
            } else {
                folder = destination + "\\" + f.subfolder + "\\";
                if (!os::DirectoryExists(folder) && !os::CreateDir(folder)) {
                    ui_.ShowMessageDlg(kCriticalError,
                                       "Adresář " + folder + "neexistuje\r\na nelze jej vytvořit.",
                                       kIconWarning, kButtonsOk);
                    result = false;
                    return false;
                }
            }
        } else if (f.destination == "(WinPath)") {
            const std::string dir = os::WindowsDirectory();
            if (!dir.empty()) folder = dir + "\\";
        } else if (f.destination == "(WinSysPath)") {
            const std::string dir = os::SystemDirectory();
            if (!dir.empty()) folder = dir + "\\";
        }

        const std::string fullPath = folder + f.name;
        const std::wstring widePath = os::Widen(fullPath);
        // Most targets are new: creating one only when it is absent answers
        // "does it exist" and opens it for writing in one call. When that fails,
        // the usual steps decide, so the outcome is the same either way.
        os::UniqueFile created(CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!created && !os::FileExists(fullPath)) {
            created.reset(CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!created) {
                ui_.ShowMessageDlg(kCriticalError, "Nelze vytvořit cílové soubory.", kIconError, kButtonsOk);
                result = false;
                return false;
            }
        } else if (!created) {
            const int answer = ui_.ShowMessageDlg(
                "Setup", "Soubor \"" + fullPath + "\" existuje.\r\nChcete ho přepsat ?", kIconQuestion,
                kButtonsYesNo);
            if (answer == mrNo) {
                try {
                    // Dropped in bounded pieces, so declining a huge file costs no memory.
                    if (f.size > 0) FPackageStream->Skip(static_cast<uint64_t>(f.size));
                } catch (const EDecompressionError&) {
                    ui_.ShowMessageDlg(kCriticalError,
                                       "Nelze v paměti alokovat místo pro \"" + fullPath + "\".",
                                       kIconError, kButtonsOk);
                    result = false;
                    return false;
                }
                return true;
            }
        }

        // A file created empty just now is written through the handle that
        // created it (and closed before anything else happens to it).
        bool written;
        if (created) {
            written = CopyFromStream(*FPackageStream, created.get(), f.size);
            created.reset();
        } else {
            written = WriteEntry(fullPath, f.size);
        }
        if (!written) {
            ui_.ShowMessageDlg(kCriticalError, "Nelze vytvořit cílový soubor " + fullPath + " .", kIconError,
                               kButtonsOk);
            result = false;
            return false;
        }
        if (f.registerLibrary) RegisterLibrary(fullPath);
        return true;
    });
    return result;
}

bool Installer::WriteEntry(const std::string& fullPath, int32_t size) {
    // Windows refuses to open a read-only file for writing; some file systems
    // (Wine's, run by root) would let it through, so ask the attribute first.
    const DWORD attributes = GetFileAttributesW(os::Widen(fullPath).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        throw EFOpenError("Cannot open file " + fullPath);
    os::UniqueFile file(CreateFileW(os::Widen(fullPath).c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw EFOpenError("Cannot open file " + fullPath);
    return CopyFromStream(*FPackageStream, file.get(), size);
}

void Installer::UpdateInstallProgress() {
    if (!FPackageStream) return;
    int value = 0;
    if (FTotalSize > 0) {
        const double ratio = static_cast<double>(FPackageStream->Position()) / static_cast<double>(FTotalSize);
        value = static_cast<int>(std::trunc(std::fmin(ratio * 100.0, 1e9)));
    }
    ui_.SetProgressPosition(value);
    ui_.RepaintNow();
}

void Installer::RegisterLibrary(const std::string& path) {
    os::UniqueLibrary lib(LoadLibraryW(os::Widen(path).c_str()));
    if (!lib) return;
    using RegisterFn = HRESULT(WINAPI*)();
    auto fn = reinterpret_cast<RegisterFn>(reinterpret_cast<void*>(GetProcAddress(lib.get(), "DllRegisterServer")));
    if (!fn) return;
    if (fn() != 0)
        ui_.ShowMessageDlg("Setup", "Chyba při registraci knihovny\r\n\"" + path + "\"", kIconError, kButtonsOk);
}

} // namespace setup
