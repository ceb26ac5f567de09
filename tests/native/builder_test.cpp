/*
 * Tests the package builder end to end. Each test builds from a manifest into a folder under the
 * fixture's temporary directory and reads back SETUP.LST and SETUP.PKG. The list is compared byte
 * for byte, the package is decompressed through the engine's stream and checked with
 * VerifyPackage, and two builds of the same input are compared. A bad manifest must fail with a
 * BuildError naming the problem, leave no output and keep an earlier good build. VerifyPackage is
 * given edited lists and damaged packages and must name each fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/package_stream.h"
#include "engine/setup_list.h"
#include "test_zlib.h"
#include "tools/package_builder.h"

namespace fs = std::filesystem;
using builder::BuildError;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Spit(const fs::path& p, const std::string& data) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << data;
}

class BuilderTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the run's random seed and the test's name, so each test gets its
        // own folder. remove_all first clears whatever an interrupted run left there.
        dir = fs::temp_directory_path() / ("setuppkg-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "src");
        // 150000 bytes from seed 7. The expected list and the decompressed length of 150008 both
        // rely on this size plus the 8 bytes the readme's list entry shows.
        Spit(dir / "src" / "app.exe", testzlib::RandomBytes(150000, 7));
        Spit(dir / "src" / "readme.txt", "Čti mě\r\n");
        Spit(dir / "src" / "empty.dat", "");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Relative source paths such as src/app.exe resolve against the fixture folder.
    builder::Manifest Parse(const std::string& text) { return builder::ParseManifest(text, (dir).u8string()); }

    // Runs a whole build and returns the BuildError's message, or an empty string when the build
    // succeeds.
    std::string Message(const std::string& manifest) {
        try {
            builder::BuildPackage(Parse(manifest), (dir / "out").u8string());
        } catch (const BuildError& e) {
            return e.message;
        }
        return "";
    }

    fs::path dir;
};

// The File fields are source, target name, placeholder, subfolder and register flag. The list
// entries repeat the last four with the size appended. AppEXE comes before AppTitle here, the
// reverse of the list's order.
const char* const kManifest =
    u8"AppEXE=app.exe\n"
    u8"AppTitle=Účetní doplněk\n"
    "ICON=1\n"
    "File=src/app.exe|app.exe|(AppPath)||0\n"
    u8"File=src/readme.txt|čti mě.txt|(AppPath)|doc|0\n"
    "File=src/empty.dat|empty.dat|(WinSysPath)||1\n";

TEST_F(BuilderTest, WritesAListAndAPackageThatAgree) {
    builder::BuildPackage(Parse(kManifest), (dir / "out").u8string());
    const std::string list = Slurp(dir / "out" / "SETUP.LST");
    const std::string pkg = Slurp(dir / "out" / "SETUP.PKG");

    // Fixed key order, CR LF, cp1250, sizes scaled, DATA1 from the package's size.
    const std::string expected = "AppTitle=\xDA\xE8" "etn\xED dopln\xECk\r\n"
                                 "AppEXE=app.exe\r\n"
                                 "ICON=1\r\n"
                                 "DATA1=" + std::to_string(setup::ScalePackageSize(static_cast<uint32_t>(pkg.size()))) + "\r\n"
                                 "File1=app.exe,(AppPath),,0,150000\r\n"
                                 "File2=\xE8ti m\xEC.txt,(AppPath),doc,0,8\r\n"
                                 "File3=empty.dat,(WinSysPath),,1,0\r\n";
    EXPECT_EQ(list, expected);

    // The package holds the contents back to back.
    class Src : public setup::ByteSource {
    public:
        explicit Src(const std::string& d) : d_(d) {}
        size_t Read(uint8_t* b, size_t n) override {
            n = std::min(n, d_.size() - p_);
            std::memcpy(b, d_.data() + p_, n);
            p_ += n;
            return n;
        }
    private:
        const std::string& d_;
        size_t p_ = 0;
    } src(pkg);
    setup::DecompressionStream stream(src, nullptr);
    // This is 150000 + 8 bytes: empty.dat adds nothing, so the two non-empty files must fill
    // exactly this much.
    std::string all(150008, '\0');
    stream.ReadExact(all.data(), all.size());
    EXPECT_EQ(all, Slurp(dir / "src" / "app.exe") + Slurp(dir / "src" / "readme.txt"));

    // An empty problem list means the sizes and DATA1 in the list agree with the package. No .tmp
    // file may remain after a successful build.
    EXPECT_TRUE(builder::VerifyPackage(list, (dir / "out" / "SETUP.PKG").u8string()).empty());
    EXPECT_FALSE(fs::exists(dir / "out" / "SETUP.PKG.tmp"));
    EXPECT_FALSE(fs::exists(dir / "out" / "SETUP.LST.tmp"));
}

// The output depends only on the manifest and the sources, so two builds into different folders
// must be byte-identical.
TEST_F(BuilderTest, SameInputGivesTheSameBytes) {
    builder::BuildPackage(Parse(kManifest), (dir / "a").u8string());
    builder::BuildPackage(Parse(kManifest), (dir / "b").u8string());
    EXPECT_EQ(Slurp(dir / "a" / "SETUP.LST"), Slurp(dir / "b" / "SETUP.LST"));
    EXPECT_EQ(Slurp(dir / "a" / "SETUP.PKG"), Slurp(dir / "b" / "SETUP.PKG"));
}

TEST_F(BuilderTest, RefusesBadInputAndLeavesNoOutput) {
    // A bare File line is a complete manifest, as the euro case succeeds with nothing else.
    // Placeholders are case-sensitive, as (apppath) shows. DATA1 may not be given, since the
    // builder derives it.
    const std::pair<std::string, std::string> cases[] = {
        {"File=src/missing.bin|m.bin|(AppPath)||0\n", "is missing or not a file"},
        {"File=src|m.bin|(AppPath)||0\n", "is missing or not a file"},
        {"File=src/app.exe|a,b.exe|(AppPath)||0\n", "may hold no comma"},
        {"File=src/app.exe|a.exe|(AppPath)|sub,dir|0\n", "may hold no comma"},
        {"File=src/app.exe|a\rb.exe|(AppPath)||0\n", "control character"},
        {"File=src/app.exe|a.exe|(AppPath)|bad\rsub|0\n", "control character"},
        {u8"File=src/app.exe|a€.exe|(AppPath)||0\n", ""},  // the euro sign exists in cp1250
        {u8"File=src/app.exe|a✓.exe|(AppPath)||0\n", "cannot be written in the list's character set"},
        {u8"AppTitle=日本\n", "cannot be written in the list's character set"},
        {"File=src/app.exe|a.exe|(ProgramPath)||0\n", "unknown placeholder"},
        {"File=src/app.exe|a.exe|(apppath)||0\n", "unknown placeholder"},
        {"File=src/app.exe|a.exe|(AppPath)|..|0\n", "must be a relative folder name"},
        {"File=src/app.exe|a.exe|(WinPath)|sub|0\n", "a subfolder goes with (AppPath) only"},
        {"File=src/app.exe|..\\a.exe|(AppPath)||0\n", "may hold no comma, \\"},
        {"File=src/app.exe|a.exe|(AppPath)||yes\n", "the register flag is 0 or 1"},
        {"File=src/app.exe|a.exe|(AppPath)|0\n", "five fields"},
        {"DATA1=5\n", "unknown key \"DATA1\""},
        {"AppTitle=a\nAppTitle=b\n", "given twice"},
        {"just words\n", "expected Key=Value"},
    };
    for (const auto& [manifest, message] : cases) {
        // Each case starts without an output folder, so any file found afterwards was written by
        // that case.
        fs::remove_all(dir / "out");
        const std::string got = Message(manifest);
        if (message.empty()) {
            EXPECT_EQ(got, "") << manifest;
            continue;
        }
        // The expected text need only occur somewhere in the message.
        EXPECT_NE(got.find(message), std::string::npos) << manifest << " -> " << got;
        EXPECT_FALSE(fs::exists(dir / "out" / "SETUP.LST")) << manifest;
        EXPECT_FALSE(fs::exists(dir / "out" / "SETUP.PKG")) << manifest;
        EXPECT_FALSE(fs::exists(dir / "out" / "SETUP.PKG.tmp")) << manifest;
    }
}

TEST_F(BuilderTest, AFailedBuildKeepsTheEarlierOutput) {
    builder::BuildPackage(Parse(kManifest), (dir / "out").u8string());
    const std::string list = Slurp(dir / "out" / "SETUP.LST"), pkg = Slurp(dir / "out" / "SETUP.PKG");
    // The first File entry is valid and the second names a missing source, so the build fails
    // partway. The earlier SETUP.LST and SETUP.PKG must stay as they were.
    EXPECT_NE(Message("File=src/app.exe|a.exe|(AppPath)||0\nFile=src/nope|b|(AppPath)||0\n"), "");
    EXPECT_EQ(Slurp(dir / "out" / "SETUP.LST"), list);
    EXPECT_EQ(Slurp(dir / "out" / "SETUP.PKG"), pkg);
}

TEST_F(BuilderTest, RefusesAFileTooLargeForTheList) {
    // A sparse file one byte over the largest size the list's field can describe.
    const fs::path big = dir / "src" / "big.bin";
    { std::ofstream(big, std::ios::binary); }
    fs::resize_file(big, static_cast<uintmax_t>(INT32_MAX / setup::kPackageScaleFactor) + 1);
    const std::string got = Message("File=src/big.bin|big.bin|(AppPath)||0\n");
    EXPECT_NE(got.find("the list holds at most"), std::string::npos) << got;
    // The size is refused without a package appearing.
    EXPECT_FALSE(fs::exists(dir / "out" / "SETUP.PKG"));
}

TEST_F(BuilderTest, VerifyNamesWhatIsWrong) {
    builder::BuildPackage(Parse(kManifest), (dir / "out").u8string());
    const std::string list = Slurp(dir / "out" / "SETUP.LST");
    const std::string pkg = Slurp(dir / "out" / "SETUP.PKG");
    const fs::path pkgPath = dir / "out" / "SETUP.PKG";

    // Replaces the first occurrence of from. from must be present, since replace at npos throws
    // std::out_of_range.
    auto replace = [](std::string s, const std::string& from, const std::string& to) {
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::string data1 = setup::FindSetupValue(list, "DATA1");
    std::string flipped = pkg;
    // Flipping bit 0x40 of the middle byte damages the compressed data itself.
    flipped[pkg.size() / 2] ^= 0x40;
    std::string badAdler = pkg;
    // The byte two before the end lies in the Adler-32 checksum that ends a zlib stream, which
    // gives the data-check error.
    badAdler[pkg.size() - 2] ^= 0x01;

    struct Case {
        const char* what;
        std::string list, package, expected;
    };
    // File sizes 150001 + 8 make 150009 against the 150008 the package decompresses to, and 149999
    // makes 150007. A trailing space after DATA1's digits is enough to make it not an integer.
    const Case cases[] = {
        {"DATA1 off by one", replace(list, "DATA1=" + data1, "DATA1=" + std::to_string(std::stoll(data1) + 1)), pkg,
         "DATA1 is"},
        {"DATA1 missing", replace(list, "DATA1=" + data1 + "\r\n", ""), pkg, "the list has no DATA1"},
        {"DATA1 not a number", replace(list, "DATA1=" + data1, "DATA1=" + data1 + " "), pkg, "is not an integer"},
        {"size not a number", replace(list, ",0,150000", ",0,15o000"), pkg, "File1: the size field is not an integer"},
        {"sizes promise more", replace(list, ",0,150000", ",0,150001"), pkg, "add up to 150009 bytes but the package holds 150008"},
        {"sizes promise fewer", replace(list, ",0,150000", ",0,149999"), pkg, "add up to 150007"},
        {"package cut", list, pkg.substr(0, pkg.size() - 3), "ends before its zlib stream does"},
        {"bit flipped", list, flipped, "damaged"},
        {"Adler-32 wrong", list, badAdler, "damaged (incorrect data check)"},
        {"bytes after the stream", list, pkg + "xx", "2 bytes after its zlib stream"},
        {"not zlib", list, std::string(100, 'z'), "damaged"},
        {"empty package", list, "", "ends before its zlib stream does"},
    };
    for (const Case& c : cases) {
        Spit(pkgPath, c.package);
        const auto problems = builder::VerifyPackage(c.list, pkgPath.u8string());
        std::string all;
        // All problems are joined, since the expected one need not come first.
        for (auto& p : problems) all += p + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << c.what << ":\n" << all;
    }
    // With the package gone, the first problem reported must be that it is missing.
    fs::remove(pkgPath);
    const auto problems = builder::VerifyPackage(list, pkgPath.u8string());
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("is missing"), std::string::npos);
}

} // namespace
