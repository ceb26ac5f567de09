// The destination lookup against the real registry under Wine. The keys are
// written where a 32-bit program reads them, which is where the lookup must
// look in every build.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <vector>

#include "engine/destination.h"
#include "engine/errors.h"
#include "os/process.h"
#include "os/registry.h"
#include "os/text.h"
#include "postinstall_support.h"
#include "test_support.h"

using namespace testwin;
using namespace testpost;

namespace {

// k32 reads and writes where 32-bit programs see the keys; k64 does so where 64-bit programs see
// them.
const REGSAM k32 = KEY_WOW64_32KEY, k64 = KEY_WOW64_64KEY;
const char* const kPohoda = "SOFTWARE\\StormWare";
const char* const kCurrentVersion = "Software\\Microsoft\\Windows\\CurrentVersion";

// The text an uncaught error of `call` carries; fails the test when there is none.
template <typename F>
std::string RegistryErrorOf(F call) {
    // Only setup::ERegistryException is caught. Any other exception ends the test as an error.
    try {
        call();
    } catch (const setup::ERegistryException& e) {
        return e.what();
    }
    ADD_FAILURE() << "no registry error";
    return {};
}

class PohodaFolderTest : public testing::Test {
protected:
    // Both views are cleared before and after each test, so values left by another case or an
    // earlier run cannot be found.
    PohodaFolderTest() { Clear(); }
    ~PohodaFolderTest() override { Clear(); }
    static void Clear() {
        DeleteRegTree(HKEY_LOCAL_MACHINE, k32, kPohoda);
        DeleteRegTree(HKEY_LOCAL_MACHINE, k64, kPohoda);
    }
    static std::string Key(int year) { return std::string(kPohoda) + "\\Pohoda\\" + std::to_string(year); }
};

// The lookup goes from 2009 down to 2002 and returns the first TargetDir that is not empty. A
// missing or empty value moves on to the next year. Years outside that range and the 64-bit view
// are never read, and the text comes back as stored.
TEST_F(PohodaFolderTest, TheNewestReleaseWithAFolderWins) {
    struct Value {
        int year;
        DWORD type;  // 0: the key without "TargetDir"
        std::string folder;
        REGSAM view = k32;
    };
    struct Case {
        const char* what;
        std::vector<Value> values;
        std::string expected;
    };
    const Case cases[] = {
        {"none", {}, ""},
        {"2009 and 2008", {{2008, REG_SZ, "C:\\POHODA 2008"}, {2009, REG_SZ, "C:\\POHODA 2009\\"}}, "C:\\POHODA 2009\\"},
        {"2009 without TargetDir, 2007 with", {{2009, 0, ""}, {2007, REG_SZ, "D:\\Účetnictví\\POHODA"}},
         "D:\\Účetnictví\\POHODA"},
        {"an empty TargetDir does not stop the search", {{2009, REG_SZ, ""}, {2006, REG_SZ, "C:\\P6"}}, "C:\\P6"},
        {"the oldest release looked for", {{2002, REG_SZ, "C:\\P2"}}, "C:\\P2"},
        {"releases outside 2002 to 2009", {{2010, REG_SZ, "C:\\P10"}, {2001, REG_SZ, "C:\\P1"}}, ""},
        {"an expandable string is not expanded", {{2005, REG_EXPAND_SZ, "%ProgramFiles%\\POHODA"}},
         "%ProgramFiles%\\POHODA"},
        {"a 64-bit key is not where a 32-bit POHODA writes", {{2009, REG_SZ, "C:\\P64", k64}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        for (const Value& v : c.values) {
            // A type of 0 writes only an "Other" value, so the release key exists but holds no
            // TargetDir.
            if (v.type)
                SetRegValue(HKEY_LOCAL_MACHINE, v.view, Key(v.year), "TargetDir", v.type, RegText(v.folder));
            else
                SetRegValue(HKEY_LOCAL_MACHINE, v.view, Key(v.year), "Other", REG_SZ, RegText(v.folder));
        }
        EXPECT_EQ(setup::FindPohodaFolder(), c.expected);
    }
}

// 2007 holds a valid string, but the DWORD in 2008 raises an error instead of letting the search
// move on to the older release.
TEST_F(PohodaFolderTest, ATargetDirThatIsNoStringIsAnError) {
    SetRegValue(HKEY_LOCAL_MACHINE, k32, Key(2008), "TargetDir", REG_DWORD, RegDword(7));
    SetRegValue(HKEY_LOCAL_MACHINE, k32, Key(2007), "TargetDir", REG_SZ, RegText("C:\\P7"));
    EXPECT_EQ(RegistryErrorOf([] { setup::FindPohodaFolder(); }), "Invalid data type for 'TargetDir'");
}

class RegistryValueTest : public testing::Test {
protected:
    // The 32-bit ProgramFilesDir is saved here and restored when the test ends, because Set
    // overwrites the real value.
    RegistryValueTest() : saved_(HKEY_LOCAL_MACHINE, k32, kCurrentVersion, "ProgramFilesDir") {}
    void Set(DWORD type, const std::string& bytes) {
        SetRegValue(HKEY_LOCAL_MACHINE, k32, kCurrentVersion, "ProgramFilesDir", type, bytes);
    }
    static setup::RegistryValue Read() {
        return setup::ReadRegistryValue(HKEY_LOCAL_MACHINE, std::string("\\") + kCurrentVersion, "ProgramFilesDir");
    }
    SavedRegValue saved_;
};

TEST_F(RegistryValueTest, ValuesByDataType) {
    struct Case {
        const char* what;
        DWORD type;
        std::string bytes;
        std::optional<std::string> expected;  // nullopt: the error of code 1012
        bool integer = false;
    };
    // These six bytes include an embedded NUL and bytes above 0x7F, and a binary value must return
    // them unchanged as text.
    const std::string binary("C:\\\0\xFF\x8A", 6);
    const Case cases[] = {
        {"string", REG_SZ, RegText("C:\\Program Files (x86)"), "C:\\Program Files (x86)"},
        {"string up to its first NUL", REG_SZ, RegText("C:\\Programy") + RegText("x"), "C:\\Programy"},
        {"expandable string, not expanded", REG_EXPAND_SZ, RegText("%SystemDrive%\\Programy"),
         "%SystemDrive%\\Programy"},
        {"integer: its decimal digits", REG_DWORD, RegDword(20090), "20090", true},
        {"integer above the signed range", REG_DWORD, RegDword(0xFFFFFFFFu), "4294967295", true},
        {"binary: its bytes as text", REG_BINARY, binary, binary},
        {"empty binary", REG_BINARY, "", ""},
        {"another type", REG_MULTI_SZ, RegText("C:\\a") + RegText(""), std::nullopt},
        {"64-bit integer", REG_QWORD, std::string(8, '\1'), std::nullopt},
    };
    // Unsupported types must raise the system's text for ERROR_CANTREAD. Checking that the text is
    // not empty stops an empty message from matching every case.
    const std::string cantRead = os::SysErrorMessage(ERROR_CANTREAD);
    ASSERT_FALSE(cantRead.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set(c.type, c.bytes);
        if (!c.expected) {
            EXPECT_EQ(RegistryErrorOf(Read), cantRead);
            continue;
        }
        const setup::RegistryValue value = Read();
        // Only DWORD values are held as uint32_t; strings and binary data are held as text.
        EXPECT_EQ(std::holds_alternative<uint32_t>(value), c.integer);
        EXPECT_EQ(setup::RegistryValueText(value), *c.expected);
    }
}

TEST_F(RegistryValueTest, MissingValueAndKey) {
    DeleteRegValue(HKEY_LOCAL_MACHINE, k32, kCurrentVersion, "ProgramFilesDir");
    // Where a 64-bit program would read it does not count.
    SavedRegValue saved64(HKEY_LOCAL_MACHINE, k64, kCurrentVersion, "ProgramFilesDir");
    SetRegValue(HKEY_LOCAL_MACHINE, k64, kCurrentVersion, "ProgramFilesDir", REG_SZ, RegText("C:\\Program Files"));
    // With no value in the 32-bit view, both the plain read and GetProgramFilesBase fail with the
    // ERROR_CANTREAD text.
    EXPECT_EQ(RegistryErrorOf(Read), os::SysErrorMessage(ERROR_CANTREAD));
    EXPECT_EQ(RegistryErrorOf([] { setup::GetProgramFilesBase(); }), os::SysErrorMessage(ERROR_CANTREAD));

    // A key that does not open: the system's text for why, not a stale last error.
    SetLastError(ERROR_ACCESS_DENIED);
    // The last error is set to access denied first, so a message taken from GetLastError instead
    // of from the open's own status would fail. The missing key must report file not found.
    EXPECT_EQ(RegistryErrorOf([] {
                  setup::ReadRegistryValue(HKEY_CURRENT_USER, "\\Software\\Setup tests\\no such key", "x");
              }),
              os::SysErrorMessage(ERROR_FILE_NOT_FOUND));
}

// GetProgramFilesBase run in a probe that Wine shows the chosen Windows version.
class ProgramFilesBaseTest : public RegistryValueTest {
protected:
    ProgramFilesBaseTest() : folder_("probe") {}
    std::string Probe(const std::string& windowsVersion) {
        // The file name carries the Windows version and the process id, so the per-program Wine
        // setting applies only to this copy and parallel runs do not collide.
        const std::string exe = "setup-probe-" + windowsVersion + "-" + std::to_string(GetCurrentProcessId()) + ".exe";
        const std::string appDefaults = "Software\\Wine\\AppDefaults\\" + exe;
        // Wine's AppDefaults key for this executable name sets the Windows version the probe sees.
        SetRegValue(HKEY_CURRENT_USER, 0, appDefaults, "Version", REG_SZ, RegText(windowsVersion));
        CopyFixture("destination_probe.exe", folder_ / exe);
        const std::string out = folder_ / (exe + ".txt");
        // The probe gets its output path as an argument. If it fails to start or writes nothing,
        // the returned text matches no expectation.
        const bool ran = os::RunAndWait(folder_ / exe, "\"" + (folder_ / exe) + "\" \"" + out + "\"");
        // The AppDefaults key is deleted before the result is checked, even when the probe failed.
        DeleteRegTree(HKEY_CURRENT_USER, 0, appDefaults);
        if (!ran || !Exists(out)) return "probe did not run";
        return ReadFileBytes(out);
    }
    ScratchFolder folder_;
};

// The first output line shows whether the probe saw Windows 6 or later. The second line holds what
// GetProgramFilesBase returned, or "error: " followed by the message.
TEST_F(ProgramFilesBaseTest, TheWholeFolderBeforeWindows6AndTheDriveFrom6On) {
    Set(REG_SZ, RegText("C:\\Program Files (x86)"));
    EXPECT_EQ(Probe("winxp64"), "0\nC:\\Program Files (x86)");
    EXPECT_EQ(Probe("win7"), "1\nC:");
    Set(REG_DWORD, RegDword(1234));
    // Before Windows 6, a DWORD value comes back as its decimal digits.
    EXPECT_EQ(Probe("winxp64"), "0\n1234");
    DeleteRegValue(HKEY_LOCAL_MACHINE, k32, kCurrentVersion, "ProgramFilesDir");
    // From Windows 6 on, a missing value still raises the read error rather than giving an empty
    // drive.
    EXPECT_EQ(Probe("win7"), "1\nerror: " + os::SysErrorMessage(ERROR_CANTREAD));
}

// Before Windows 6 the text comes back unchanged. From 6 on, it is cut to a drive such as "C:" or
// to the server and share of a UNC path, and a text with neither gives "".
TEST(ProgramFilesBaseFor, DrivePartFromWindows6On) {
    struct Case {
        std::string programFiles;
        bool vista;
        std::string expected;
    };
    const Case cases[] = {
        {"C:\\Program Files", false, "C:\\Program Files"},
        {"C:\\Program Files", true, "C:"},
        {"D:", true, "D:"},
        {"\\\\server\\share\\Programy", true, "\\\\server\\share"},
        {"\\\\server\\share\\Programy", false, "\\\\server\\share\\Programy"},
        {"\\\\server\\share", true, "\\\\server\\share"},
        {"\\\\server", true, "\\\\server"},
        {"Programy", true, ""},
        {"1234", true, ""},
        {"", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(setup::ProgramFilesBaseFor(c.programFiles, c.vista), c.expected) << c.programFiles << " " << c.vista;
}

} // namespace
