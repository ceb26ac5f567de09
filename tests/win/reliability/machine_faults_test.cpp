// Faults of the machine, met by the engine in a process of its own (setupcli)
// while this test plays the other program: a package, a list or a target held
// open without sharing, a read-only target, a destination drive that fills up.
// Each ends with the message the engine owes, nothing that was there before is
// lost, and once the fault is gone the same installation goes through.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "engine/cp1250.h"
#include "os/files.h"
#include "os/handles.h"
#include "os/text.h"
#include "test_support.h"

using namespace testwin;

namespace {

struct CliRun {
    DWORD exitCode = 0;
    std::string output;  // cp1250, without CR characters
};

std::string NoCr(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\r') out += c;
    return out;
}

// Runs setupcli on the pair in `installer`, answering "Ano" to every overwrite question.
CliRun RunSetupCli(const std::string& installer, const std::string& dest) {
    const std::string cli = FixtureFolder() + "setupcli.exe";
    std::wstring command = L"\"" + os::Widen(cli) + L"\" \"" + os::Widen(installer) + L"\" \"" + os::Widen(dest) +
                           L"\" --overwrite";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    os::UniqueKernelHandle reader(readEnd), writer(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    CliRun run;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        ADD_FAILURE() << "setupcli did not start: " << GetLastError();
        return run;
    }
    os::UniqueKernelHandle process(pi.hProcess), thread(pi.hThread);
    writer.reset();  // the child holds the only write end: reading ends when it does
    std::string utf8;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(reader.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) utf8.append(buffer, got);
    EXPECT_EQ(WaitForSingleObject(process.get(), 60000), WAIT_OBJECT_0);
    GetExitCodeProcess(process.get(), &run.exitCode);
    run.output = NoCr(setup::Utf8ToCp1250(utf8).value_or("(not UTF-8) " + utf8));
    return run;
}

os::UniqueFile HoldWithoutSharing(const std::string& path) {
    os::UniqueFile f(CreateFileW(os::Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(f.valid()) << path;
    return f;
}

const std::string kDamaged = "Instalační soubory jsou poškozeny, nelze pokračovat v instalaci.\n";
const std::string kFailed = "Aplikace nebyla nainstalována z důvodu kritické chyby.\n";
const std::string kDone = "Aplikace byla úspěšně nainstalována.\n";

std::string Question(const std::string& path) {
    return NoCr("[Setup] Soubor \"" + path + "\" existuje.\r\nChcete ho přepsat ?\n");
}

const std::vector<Entry> kEntries = {
    {"první.txt", "(AppPath)", "", false, "written before the fault\r\n"},
    {"cíl.txt", "(AppPath)", "", false, RandomBytes(100000, 81)},
    {"poslední.txt", "(AppPath)", "", false, "after it\r\n"},
};
const std::string kOld = "what the user had before";

// The whole package landed, byte for byte.
void ExpectInstalled(const std::string& dest) {
    for (const Entry& e : kEntries) EXPECT_EQ(ReadFileBytes(dest + "\\" + e.name), e.content) << e.name;
}

struct Fault {
    const char* what;
    // Brings the fault about; returns what takes it away again.
    std::function<std::function<void()>(const std::string& installer, const std::string& dest)> arrange;
    std::function<std::string(const std::string& installer, const std::string& dest)> output;
    bool targetExists;    // cíl.txt is there before the run, holding kOld
    bool firstWritten;    // první.txt is written before the fault stops the run
};

TEST(MachineFaults, EachFaultEndsWithItsMessageAndTheInstallationCanBeRepeated) {
    const auto held = [](std::function<std::string(const std::string&, const std::string&)> path) {
        return [path](const std::string& installer, const std::string& dest) -> std::function<void()> {
            auto holder = std::make_shared<os::UniqueFile>(HoldWithoutSharing(path(installer, dest)));
            return [holder] { holder->reset(); };
        };
    };
    const auto package = [](const std::string& installer, const std::string&) { return installer + "\\SETUP.PKG"; };
    const auto list = [](const std::string& installer, const std::string&) { return installer + "\\SETUP.LST"; };
    const auto target = [](const std::string&, const std::string& dest) { return dest + "\\cíl.txt"; };
    const Fault faults[] = {
        // The size check cannot open the package, so it counts as damaged.
        {"SETUP.PKG held open by another program", held(package),
         [](const std::string&, const std::string&) { return kDamaged; }, false, false},
        {"SETUP.LST held open by another program", held(list),
         [](const std::string&, const std::string&) { return std::string("I/O error 32\n"); }, false, false},
        {"an existing target held open by another program", held(target),
         [](const std::string&, const std::string& dest) {
             return Question(dest + "\\cíl.txt") + "Cannot open file " + dest + "\\cíl.txt\n";
         },
         true, true},
        {"an existing read-only target",
         [](const std::string&, const std::string& dest) -> std::function<void()> {
             const std::wstring path = os::Widen(dest + "\\cíl.txt");
             EXPECT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
             return [path] { SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL); };
         },
         [](const std::string&, const std::string& dest) {
             return Question(dest + "\\cíl.txt") + "Cannot open file " + dest + "\\cíl.txt\n";
         },
         true, true},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        ScratchFolder installer("inst"), dest("dest");
        BuildPackage(installer.path(), kEntries);
        if (f.targetExists) WriteFileBytes(dest / "cíl.txt", kOld);

        const auto release = f.arrange(installer.path(), dest.path());
        const CliRun faulty = RunSetupCli(installer.path(), dest.path());
        EXPECT_EQ(faulty.exitCode, 1u);
        EXPECT_EQ(faulty.output, f.output(installer.path(), dest.path()));
        EXPECT_EQ(Exists(dest / "první.txt"), f.firstWritten);
        if (f.firstWritten) {
            EXPECT_EQ(ReadFileBytes(dest / "první.txt"), kEntries[0].content);
        }
        EXPECT_FALSE(Exists(dest / "poslední.txt"));

        release();
        if (f.targetExists) {
            EXPECT_EQ(ReadFileBytes(dest / "cíl.txt"), kOld);
        }
        const CliRun again = RunSetupCli(installer.path(), dest.path());
        EXPECT_EQ(again.exitCode, 0u) << again.output;
        ASSERT_GE(again.output.size(), kDone.size());
        EXPECT_EQ(again.output.substr(again.output.size() - kDone.size()), kDone);
        ExpectInstalled(dest.path());
    }
}

// An empty installer folder is refused like any other wrong command line.
TEST(SetupCli, AnEmptyInstallerFolderIsAUsageError) {
    ScratchFolder dest("dest");
    const CliRun run = RunSetupCli("", dest.path());
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_EQ(run.output.rfind("usage: setupcli", 0), 0u) << run.output;
}

// A destination on a small drive that another program has nearly filled
// (a tmpfs mapped as a Wine drive by small_drive.sh, named in SETUP_TEST_SMALL_DRIVE).
TEST(SmallDrive, AFullDiskStopsWithTheCopyMessageAndKeepsWhatWasWritten) {
    wchar_t drive[8] = {};
    if (!GetEnvironmentVariableW(L"SETUP_TEST_SMALL_DRIVE", drive, 8)) GTEST_SKIP() << "no small drive mapped";
    const std::string root = os::Narrow(drive) + "\\";
    const std::string dest = root + "dest";
    const std::string filler = root + "filler.dat";
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(os::Widen(root).c_str(), &free, nullptr, nullptr));
    // Leave about 600 KB: the first two files fit, the third does not.
    ASSERT_GT(free.QuadPart, 2u << 20) << "the small drive is too small";
    const std::string fill = RandomBytes(static_cast<size_t>(free.QuadPart - 600 * 1024), 82);
    WriteFileBytes(filler, fill);

    ScratchFolder installer("inst");
    const std::vector<Entry> entries = {
        {"malý.txt", "(AppPath)", "", false, std::string(10000, 'm')},
        {"střední.bin", "(AppPath)", "", false, RandomBytes(300000, 83)},
        {"velký.bin", "(AppPath)", "", false, RandomBytes(1000000, 84)},
    };
    BuildPackage(installer.path(), entries);

    const CliRun full = RunSetupCli(installer.path(), dest);
    EXPECT_EQ(full.exitCode, 1u);
    EXPECT_EQ(full.output, "[Kritická chyba] Nelze vytvořit cílový soubor " + dest + "\\velký.bin .\n" + kFailed);
    EXPECT_EQ(ReadFileBytes(dest + "\\malý.txt"), entries[0].content);
    EXPECT_EQ(ReadFileBytes(dest + "\\střední.bin"), entries[1].content);
    // The partly written file stays, closed; the other program's file is untouched.
    EXPECT_LT(ReadFileBytes(dest + "\\velký.bin").size(), entries[2].content.size());
    EXPECT_TRUE(os::OpenExclusiveForReading(dest + "\\velký.bin").valid());
    EXPECT_TRUE(ReadFileBytes(filler) == fill);

    // Room made: the same installation goes through, overwriting its own files.
    ASSERT_TRUE(DeleteFileW(os::Widen(filler).c_str()));
    const CliRun again = RunSetupCli(installer.path(), dest);
    EXPECT_EQ(again.exitCode, 0u) << again.output;
    for (const Entry& e : entries) EXPECT_TRUE(ReadFileBytes(dest + "\\" + e.name) == e.content) << e.name;
}

} // namespace
