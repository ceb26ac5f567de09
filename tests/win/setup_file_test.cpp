// The list and the package check beside the installer, under Wine.
#include <gtest/gtest.h>

#include <windows.h>

#include "engine/errors.h"
#include "engine/setup_file.h"
#include "engine/setup_list.h"
#include "os/files.h"
#include "os/text.h"
#include "test_support.h"

using namespace testwin;

namespace {

// Each test gets its own scratch folder as the installer folder, so SETUP.LST and SETUP.PKG are
// looked up there. The destructor sets the folder back to "", which makes later tests look beside
// the executable again. List writes SETUP.LST, and Package writes a SETUP.PKG of `size` bytes of
// 'p'.
class SetupFileTest : public testing::Test {
protected:
    SetupFileTest() : folder_("list") { setup::SetInstallerFolder(folder_.path() + "\\"); }
    ~SetupFileTest() override { setup::SetInstallerFolder(""); }
    void List(const std::string& text) { WriteFileBytes(folder_ / "SETUP.LST", text); }
    void Package(size_t size) { WriteFileBytes(folder_ / "SETUP.PKG", std::string(size, 'p')); }
    ScratchFolder folder_;
};

// The list is rewritten between the two lookups. The second lookup must see the new title, so
// ReadSetupValue may not keep a cached copy of the list.
TEST_F(SetupFileTest, EveryLookupReadsTheListAnew) {
    List("AppTitle=První\r\n");
    EXPECT_EQ(setup::ReadSetupValue("AppTitle"), "První");
    List("AppTitle=Druhý\r\n");
    EXPECT_EQ(setup::ReadSetupValue("AppTitle"), "Druhý");
}

TEST_F(SetupFileTest, TheListLiesBesideTheExecutableByDefault) {
    // An empty setting means the folder of the test executable, returned with its trailing
    // backslash.
    setup::SetInstallerFolder("");
    EXPECT_EQ(setup::InstallerFolder(), FixtureFolder());
    EXPECT_EQ(setup::InstallerFolder().back(), '\\');
}

// The fixture folder starts empty, so there is no SETUP.LST to read.
TEST_F(SetupFileTest, AMissingListRaisesFileNotFound) {
    try {
        setup::ReadSetupValue("AppTitle");
        FAIL() << "no error";
    } catch (const setup::EInOutError& e) {
        EXPECT_STREQ(e.what(), "File not found");
        EXPECT_EQ(e.code(), 2);
    }
}

// DATA1 must be exactly 1234 times the scale factor, written in decimal or as "$" plus hex. A
// trailing blank is not trimmed and fails. DATA1 "0" passes when the package is missing, empty or
// held open.
TEST_F(SetupFileTest, PackageCheck) {
    struct Case {
        const char* what;
        std::string data1;
        long packageSize;  // -1: no package
        bool locked;
        bool expected;
    };
    const std::string scaled = std::to_string(1234 * setup::kPackageScaleFactor);
    const Case cases[] = {
        {"matching size", scaled, 1234, false, true},
        {"matching size in hex", "$" + [] { char b[16]; snprintf(b, sizeof b, "%X", 1234 * setup::kPackageScaleFactor); return std::string(b); }(), 1234, false, true},
        {"off by one", std::to_string(1235 * setup::kPackageScaleFactor), 1234, false, false},
        {"trailing blank", scaled + " ", 1234, false, false},
        {"empty", "", 1234, false, false},
        {"no package, DATA1 0", "0", -1, false, true},
        {"no package", scaled, -1, false, false},
        {"package held open elsewhere", scaled, 1234, true, false},
        {"held open elsewhere, DATA1 0", "0", 1234, true, true},
        {"empty package", "0", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty data1 leaves the DATA1 line out altogether rather than writing an empty value.
        List(c.data1.empty() ? "AppTitle=x\r\n" : "AppTitle=x\r\nDATA1=" + c.data1 + "\r\n");
        // This removes the previous case's package, so a case with no package really has none.
        DeleteFileW(os::Widen(folder_ / "SETUP.PKG").c_str());
        if (c.packageSize >= 0) Package(static_cast<size_t>(c.packageSize));
        // The holder is declared in the loop body, so each case gets its own, and it does not
        // outlive the case.
        os::UniqueFile holder;
        if (c.locked) {
            holder = os::OpenExclusiveForReading(folder_ / "SETUP.PKG");
            ASSERT_TRUE(holder.valid());
            // While another handle holds the package exclusively, its scaled size reads as 0.
            EXPECT_EQ(setup::GetScaledPackageSize(), 0);
        }
        EXPECT_EQ(setup::CheckPackage(), c.expected);
    }
}

} // namespace
