// InstallFiles against the real file system under Wine.
#include <gtest/gtest.h>

#include <windows.h>

#include <zlib.h>

#include "engine/errors.h"
#include "engine/installer.h"
#include "engine/setup_file.h"
#include "engine/setup_list.h"
#include "os/files.h"
#include "os/handles.h"
#include "os/text.h"
#include "test_support.h"

using namespace testwin;

namespace {

// Each test gets two fresh scratch folders, one holding the package and list and set as the
// engine's installer folder, the other serving as the destination; ui_ records every message and
// answers questions from its queue.
class InstallFilesTest : public testing::Test {
protected:
    // The installer folder is set with a trailing backslash, and the destructor clears it so the
    // setting does not outlive the test.
    InstallFilesTest() : installer_("inst"), dest_("dest") { setup::SetInstallerFolder(installer_.path() + "\\"); }
    ~InstallFilesTest() override { setup::SetInstallerFolder(""); }

    // A new engine bound to ui_ is built for every call. FTotalSize is copied out so the test can
    // check it after the engine is gone. If InstallFiles throws, totalSize_ is left unchanged and
    // the exception reaches the test.
    bool Install(const std::string& destination) {
        setup::Installer engine(ui_);
        const bool ok = engine.InstallFiles(destination);
        totalSize_ = engine.FTotalSize;
        return ok;
    }
    std::string Pkg() const { return installer_ / "SETUP.PKG"; }
    std::string Lst() const { return installer_ / "SETUP.LST"; }
    // The package and list are closed again: another exclusive open succeeds.
    bool Closed(const std::string& path) const { return os::OpenExclusiveForReading(path).valid(); }
    // Replaces only the first occurrence of from in the raw bytes of the list. If the text is
    // absent, the ASSERT returns from this helper alone, and the calling test goes on with the
    // list unchanged.
    void EditList(const std::string& from, const std::string& to) {
        std::string list = ReadFileBytes(Lst());
        const size_t at = list.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        list.replace(at, from.size(), to);
        WriteFileBytes(Lst(), list);
    }
    // Checks that exactly one message arrived and compares all four of its fields.
    void ExpectOneMessage(const std::string& header, const std::string& text, int icon, int buttons) {
        const auto messages = ui_.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].header, header);
        EXPECT_EQ(messages[0].text, text);
        EXPECT_EQ(messages[0].icon, icon);
        EXPECT_EQ(messages[0].buttons, buttons);
    }

    ScratchFolder installer_, dest_;
    ScriptedUI ui_;
    // Stays 0 until the first Install call returns.
    int64_t totalSize_ = 0;
};

// Removes files written outside the scratch folders.
struct RemoveAtEnd {
    // The destructor deletes these paths even when an assertion has ended the test early; failures
    // of DeleteFileW are ignored.
    std::vector<std::string> paths;
    ~RemoveAtEnd() {
        for (auto& p : paths) DeleteFileW(os::Widen(p).c_str());
    }
};

TEST_F(InstallFilesTest, RoundTripPutsEveryEntryInItsPlace) {
    // The process id goes into the names of files written to the shared Windows and system
    // folders, so parallel runs do not collide.
    const std::string tag = std::to_string(GetCurrentProcessId());
    const std::string winName = "setup-test-win-" + tag + ".ini", sysName = "setup-test-sys-" + tag + ".txt";
    const std::string sysNext = "setup-test-sys2-" + tag + ".txt";
    RemoveAtEnd cleanup{{os::WindowsDirectory() + "\\" + winName, os::SystemDirectory() + "\\" + sysName,
                         os::SystemDirectory() + "\\" + sysNext}};
    // Each entry gives a name, a folder placeholder, a subfolder, a registration flag (see
    // LibraryRegistration) and the content.
    const std::vector<Entry> entries = {
        {"program.exe", "(AppPath)", "", false, RandomBytes(200000, 1)},
        {"čtěte mě.txt", "(AppPath)", "", false, "Příliš žluťoučký kůň\r\n"},
        {"manual.txt", "(AppPath)", "doc", false, std::string(5000, 'm')},
        {"next.txt", "(AppPath)", "", false, "after the unknown"},  // placeholder replaced below
        {"empty.dat", "(AppPath)", "", false, ""},
        {winName, "(WinPath)", "", false, "[win]\r\n"},
        {sysName, "(WinSysPath)", "", false, "sys"},
        {sysNext, "(AppPath)", "", false, "follows the system folder"},  // placeholder replaced below
    };
    BuildPackage(installer_.path(), entries);
    // An unrecognised placeholder keeps the folder of the entry before it.
    EditList("File4=next.txt,(AppPath)", "File4=next.txt,(Elsewhere)");
    EditList("File8=" + sysNext + ",(AppPath)", "File8=" + sysNext + ",(winsyspath)");

    ASSERT_TRUE(Install(dest_.path()));
    EXPECT_TRUE(ui_.Messages().empty());
    EXPECT_EQ(ReadFileBytes(dest_ / "program.exe"), entries[0].content);
    EXPECT_EQ(ReadFileBytes(dest_ / "čtěte mě.txt"), entries[1].content);
    EXPECT_EQ(ReadFileBytes(dest_ / "doc\\manual.txt"), entries[2].content);
    // (Elsewhere) inherits the previous entry's folder together with its doc subfolder, so
    // next.txt lands beside manual.txt.
    EXPECT_EQ(ReadFileBytes(dest_ / "doc\\next.txt"), entries[3].content);
    // An entry with no bytes still produces a zero-length file.
    EXPECT_EQ(ReadFileBytes(dest_ / "empty.dat"), "");
    EXPECT_EQ(ReadFileBytes(os::WindowsDirectory() + "\\" + winName), entries[5].content);
    EXPECT_EQ(ReadFileBytes(os::SystemDirectory() + "\\" + sysName), entries[6].content);
    EXPECT_EQ(ReadFileBytes(os::SystemDirectory() + "\\" + sysNext), entries[7].content);
    // The total is the uncompressed size of all eight entries, including those written outside the
    // destination: 200000 + the two texts + 5000 + ...
    int64_t total = 0;
    for (auto& e : entries) total += static_cast<int64_t>(e.content.size());
    EXPECT_EQ(totalSize_, total);
    EXPECT_TRUE(Closed(Pkg()));
}

// With the placeholder removed, the first entry has no earlier folder to inherit, so the file goes
// to the process's current folder instead of dest_.
TEST_F(InstallFilesTest, AnUnknownFirstPlaceholderUsesTheCurrentFolder) {
    ScratchFolder cwd("cwd");
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(os::Widen(cwd.path()).c_str());
    BuildPackage(installer_.path(), {{"bare.txt", "(AppPath)", "", false, "bare"}});
    EditList("(AppPath)", "");
    const bool ok = Install(dest_.path());
    // The old folder is restored before any ASSERT can return early, so a failure does not leave
    // later tests running inside the scratch folder.
    SetCurrentDirectoryW(previous);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ReadFileBytes(cwd / "bare.txt"), "bare");
}

TEST_F(InstallFilesTest, OverwriteQuestionAndItsAnswers) {
    BuildPackage(installer_.path(), {{"a.txt", "(AppPath)", "", false, "new a"},
                                     {"b.txt", "(AppPath)", "", false, "new b"},
                                     {"zero.txt", "(AppPath)", "", false, ""},
                                     {"c.txt", "(AppPath)", "", false, "new c"}});
    WriteFileBytes(dest_ / "a.txt", "old a, and much longer than the new one");
    WriteFileBytes(dest_ / "b.txt", "old b");
    WriteFileBytes(dest_ / "zero.txt", "old zero");
    // The answers are consumed in order, one per existing file. c.txt does not exist yet, so it
    // raises no question.
    ui_.answers = {setup::mrYes, setup::mrNo, setup::mrNo};

    ASSERT_TRUE(Install(dest_.path()));
    const auto messages = ui_.Messages();
    ASSERT_EQ(messages.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Builds "a.txt", "b.txt" and "zero.txt" from one letter plus a suffix; for example, i = 2
        // gives 'z' + "ero.txt".
        const std::string name = std::string(1, "abz"[i]) + (i == 2 ? "ero.txt" : ".txt");
        EXPECT_EQ(messages[i].header, "Setup");
        EXPECT_EQ(messages[i].text, "Soubor \"" + (dest_ / name) + "\" existuje.\r\nChcete ho přepsat ?");
        EXPECT_EQ(messages[i].icon, 32);
        EXPECT_EQ(messages[i].buttons, 4);
    }
    // Yes: replaced whole, the old tail gone. No: untouched, and the next entry still gets its own bytes.
    EXPECT_EQ(ReadFileBytes(dest_ / "a.txt"), "new a");
    EXPECT_EQ(ReadFileBytes(dest_ / "b.txt"), "old b");
    // A declined entry with empty content leaves the old file as it was.
    EXPECT_EQ(ReadFileBytes(dest_ / "zero.txt"), "old zero");
    // c.txt gets its own bytes only if the stream was skipped past the declined entries.
    EXPECT_EQ(ReadFileBytes(dest_ / "c.txt"), "new c");
}

TEST_F(InstallFilesTest, ADestinationWithATrailingSeparatorDoublesIt) {
    BuildPackage(installer_.path(), {{"x.txt", "(AppPath)", "", false, "x"}});
    WriteFileBytes(dest_ / "x.txt", "old");
    // Answering No means nothing is written through the doubled path; only the question's text is
    // checked.
    ui_.answers = {setup::mrNo};
    ASSERT_TRUE(Install(dest_.path() + "\\"));
    ASSERT_EQ(ui_.Messages().size(), 1u);
    // The destination is joined to the name with one more backslash and is not trimmed first.
    EXPECT_NE(ui_.Messages()[0].text.find(dest_.path() + "\\\\x.txt"), std::string::npos);
}

TEST_F(InstallFilesTest, ListPromisingMoreThanThePackageHolds) {
    BuildPackage(installer_.path(), {{"a.txt", "(AppPath)", "", false, "aaaa"},
                                     {"b.bin", "(AppPath)", "", false, RandomBytes(100000, 2)}});
    // Raises b.bin's listed size by 10 bytes beyond what the stream holds.
    EditList(",0,100000", ",0,100010");
    EXPECT_FALSE(Install(dest_.path()));
    // The earlier entry a.txt was installed in full before the failure.
    ExpectOneMessage("Kritická chyba", "Nelze vytvořit cílový soubor " + (dest_ / "b.bin") + " .", 16, 0);
    EXPECT_EQ(ReadFileBytes(dest_ / "a.txt"), "aaaa");
    // The partly written file stays, closed.
    EXPECT_EQ(ReadFileBytes(dest_ / "b.bin").size(), 100000u - 100000u % setup::kCopyBufferSize);
    EXPECT_TRUE(Closed(dest_ / "b.bin"));
    EXPECT_TRUE(Closed(Pkg()));
}

// A declined entry's bytes must still be read past in the stream. Running out while skipping gives
// a different error text from running out while writing.
TEST_F(InstallFilesTest, ListPromisingMoreForADeclinedEntry) {
    BuildPackage(installer_.path(), {{"a.txt", "(AppPath)", "", false, "aaaa"},
                                     {"b.bin", "(AppPath)", "", false, RandomBytes(1000, 3)}});
    EditList(",0,1000", ",0,1001");
    WriteFileBytes(dest_ / "b.bin", "keep me");
    ui_.answers = {setup::mrNo};
    EXPECT_FALSE(Install(dest_.path()));
    const auto messages = ui_.Messages();
    // The first message is the overwrite question; the second is the error.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].header, "Kritická chyba");
    EXPECT_EQ(messages[1].text, "Nelze v paměti alokovat místo pro \"" + (dest_ / "b.bin") + "\".");
    EXPECT_EQ(messages[1].icon, 16);
    EXPECT_EQ(messages[1].buttons, 0);
    EXPECT_EQ(ReadFileBytes(dest_ / "b.bin"), "keep me");
    EXPECT_TRUE(Closed(Pkg()));
}

TEST_F(InstallFilesTest, DamagedStreamStopsWithTheCopyMessage) {
    BuildPackage(installer_.path(), {{"a.bin", "(AppPath)", "", false, std::string(300000, 'a')}});
    std::string pkg = ReadFileBytes(Pkg());
    // XOR with a nonzero value always changes the byte, so the stream no longer inflates cleanly.
    // This is reported with the same text as a stream that is too short.
    pkg[pkg.size() / 2] ^= 0x5A;
    WriteFileBytes(Pkg(), pkg);
    EXPECT_FALSE(Install(dest_.path()));
    ExpectOneMessage("Kritická chyba", "Nelze vytvořit cílový soubor " + (dest_ / "a.bin") + " .", 16, 0);
    EXPECT_TRUE(Closed(Pkg()));
}

// Only the last folder level is created; a missing parent is not.
TEST_F(InstallFilesTest, SubfolderWhoseParentIsMissing) {
    BuildPackage(installer_.path(), {{"a.txt", "(AppPath)", "missing\\deeper", false, "a"}});
    EXPECT_FALSE(Install(dest_.path()));
    ExpectOneMessage("Kritická chyba",
                     "Adresář " + dest_.path() + "\\missing\\deeper\\neexistuje\r\na nelze jej vytvořit.", 48, 0);
    // Nothing is left behind, not even the first level.
    EXPECT_FALSE(Exists(dest_ / "missing"));
    EXPECT_TRUE(Closed(Pkg()));
}

TEST_F(InstallFilesTest, TargetThatCannotBeCreated) {
    // A folder of the entry's name is no file, and no file can be made in its place.
    BuildPackage(installer_.path(), {{"taken", "(AppPath)", "", false, "a"}});
    // A folder with the entry's name makes the file creation fail. That failure is reported by a
    // message without the file's name.
    CreateDirectoryW(os::Widen(dest_ / "taken").c_str(), nullptr);
    EXPECT_FALSE(Install(dest_.path()));
    ExpectOneMessage("Kritická chyba", "Nelze vytvořit cílové soubory.", 16, 0);
    EXPECT_TRUE(Closed(Pkg()));
}

// These failures are not turned into messages. They reach the caller as exceptions, and the
// package is still closed on the way out.
TEST_F(InstallFilesTest, UncaughtErrorsCarryThePlatformTexts) {
    // Read-only existing target, answered "Ano".
    BuildPackage(installer_.path(), {{"ro.txt", "(AppPath)", "", false, "new"}});
    WriteFileBytes(dest_ / "ro.txt", "old");
    // The question is answered Yes, so opening the read-only file for writing fails, and the old
    // bytes stay.
    SetFileAttributesW(os::Widen(dest_ / "ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    ui_.answers = {setup::mrYes};
    try {
        Install(dest_.path());
        ADD_FAILURE() << "no error for a read-only target";
    } catch (const setup::EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + (dest_ / "ro.txt"));
    }
    EXPECT_EQ(ReadFileBytes(dest_ / "ro.txt"), "old");
    EXPECT_TRUE(Closed(Pkg()));

    // A target held open without sharing by someone else.
    SetFileAttributesW(os::Widen(dest_ / "ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    {
        // A share mode of 0 denies every other open until holder closes at the end of this block.
        // The read-only attribute was cleared first, so sharing alone causes this failure.
        os::UniqueFile holder(CreateFileW(os::Widen(dest_ / "ro.txt").c_str(), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder.valid());
        ui_.answers = {setup::mrYes};
        EXPECT_THROW(Install(dest_.path()), setup::EFOpenError);
    }

    // The package held open elsewhere, then missing.
    {
        // The error text names the package, which shows its open is the one that failed.
        os::UniqueFile holder = os::OpenExclusiveForReading(Pkg());
        ASSERT_TRUE(holder.valid());
        try {
            Install(dest_.path());
            ADD_FAILURE() << "no error for a locked package";
        } catch (const setup::EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + Pkg());
        }
    }
    DeleteFileW(os::Widen(Pkg()).c_str());
    EXPECT_THROW(Install(dest_.path()), setup::EFOpenError);

    // A size that is no integer stops the first walk, before the package is opened.
    EditList(",0,3", ",0,3x");
    // The package has already been deleted here. Getting EConvertError rather than EFOpenError
    // therefore shows that the list is parsed before the package is opened.
    try {
        Install(dest_.path());
        ADD_FAILURE() << "no error for a bad size";
    } catch (const setup::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'3x' is not a valid integer value");
    }

    // No list at all.
    DeleteFileW(os::Widen(Lst()).c_str());
    try {
        Install(dest_.path());
        ADD_FAILURE() << "no error for a missing list";
    } catch (const setup::EInOutError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
}

// The test expects the fixture library to write its own path, in UTF-16 and followed by a newline,
// to the file named in SETUP_TEST_REGMARK.
TEST_F(InstallFilesTest, LibraryRegistration) {
    const std::string fixture = ReadFileBytes(FixtureFolder() + "regfixture.dll");
    const std::string mark = dest_ / "marks.txt";
    SetEnvironmentVariableW(L"SETUP_TEST_REGMARK", os::Widen(mark).c_str());

    struct Case {
        const char* result;
        bool message;
    };
    // Only "0" passes without a message; any other result in the table is reported.
    const Case cases[] = {{"0", false}, {"1", true}, {"80004005", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // A fresh target per case keeps the files new, so no overwrite question interferes.
        ScratchFolder target("reg");
        // ui_ lives for the whole test, so the events of the previous case must be cleared.
        ui_.events.clear();
        // Removes the previous case's marks, so only this run's registration counts.
        DeleteFileW(os::Widen(mark).c_str());
        SetEnvironmentVariableW(L"SETUP_TEST_REGRESULT", os::Widen(c.result).c_str());
        BuildPackage(installer_.path(), {{"lib.dll", "(AppPath)", "", true, fixture},
                                         {"plain.txt", "(AppPath)", "", true, "no library at all"},
                                         {"after.txt", "(AppPath)", "", false, "after"}});
        ASSERT_TRUE(Install(target.path()));
        // The library ran from its installed place; the non-library gave no message.
        const std::string marks = ReadFileBytes(mark);
        // The bytes are reinterpreted as wide characters; a trailing odd byte, if any, is dropped
        // by the division.
        const std::wstring ran(reinterpret_cast<const wchar_t*>(marks.data()), marks.size() / sizeof(wchar_t));
        // Exactly one line appears, so plain.txt, though flagged for registration, caused no mark.
        EXPECT_EQ(ran, os::Widen(target / "lib.dll") + L"\n");
        if (c.message) {
            ExpectOneMessage("Setup", "Chyba při registraci knihovny\r\n\"" + (target / "lib.dll") + "\"", 16, 0);
        } else {
            EXPECT_TRUE(ui_.Messages().empty());
        }
        // A failed registration does not stop the entries after it.
        EXPECT_EQ(ReadFileBytes(target / "after.txt"), "after");
    }
    // Passing nullptr removes the variables, so they do not leak into later tests.
    SetEnvironmentVariableW(L"SETUP_TEST_REGMARK", nullptr);
    SetEnvironmentVariableW(L"SETUP_TEST_REGRESULT", nullptr);
}

TEST_F(InstallFilesTest, ADeclinedLibraryIsNotRegistered) {
    const std::string mark = dest_ / "marks.txt";
    SetEnvironmentVariableW(L"SETUP_TEST_REGMARK", os::Widen(mark).c_str());
    BuildPackage(installer_.path(), {{"lib.dll", "(AppPath)", "", true, ReadFileBytes(FixtureFolder() + "regfixture.dll")}});
    WriteFileBytes(dest_ / "lib.dll", "old");
    ui_.answers = {setup::mrNo};
    // The existing lib.dll is kept, and registration is skipped along with the copy, so no mark
    // file appears.
    ASSERT_TRUE(Install(dest_.path()));
    EXPECT_FALSE(Exists(mark));
    SetEnvironmentVariableW(L"SETUP_TEST_REGMARK", nullptr);
}

TEST_F(InstallFilesTest, NoEntriesOpensAndClosesThePackage) {
    BuildPackage(installer_.path(), {});
    EXPECT_TRUE(Install(dest_.path()));
    // No entries means no progress, no repaint and no question.
    EXPECT_TRUE(ui_.events.empty());
    EXPECT_TRUE(Closed(Pkg()));
    DeleteFileW(os::Widen(Pkg()).c_str());
    // The engine still opens the package when the list is empty: once the package is deleted, the
    // same call throws.
    EXPECT_THROW(Install(dest_.path()), setup::EFOpenError);
}

// Bytes produced by the time each 64 KiB input block is taken, by a plain
// inflate of the whole package.
std::vector<uint64_t> PositionsAtBlocks(const std::string& pkg) {
    // For each input block, positions receives total_out before that block is fed, matching when
    // the engine reports progress.
    std::vector<uint64_t> positions;
    z_stream z{};
    inflateInit(&z);
    // One 1 MiB buffer is reused and its contents thrown away; only the byte counts matter.
    std::vector<unsigned char> out(1 << 20);
    for (size_t at = 0; at < pkg.size(); at += setup::kPackageInputBlock) {
        positions.push_back(z.total_out);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pkg.data() + at));
        z.avail_in = static_cast<uInt>(std::min(setup::kPackageInputBlock, pkg.size() - at));
        while (z.avail_in > 0) {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            // At the stream end, any bytes left in the block are ignored.
            if (inflate(&z, Z_NO_FLUSH) == Z_STREAM_END) break;
        }
    }
    inflateEnd(&z);
    return positions;
}

TEST_F(InstallFilesTest, ProgressOncePerInputBlockBeforeItIsInflated) {
    const std::vector<Entry> entries = {{"a.bin", "(AppPath)", "", false, RandomBytes(150000, 4)},
                                        {"b.txt", "(AppPath)", "", false, std::string(2000000, 'b')},
                                        {"c.bin", "(AppPath)", "", false, RandomBytes(180000, 5)}};
    BuildPackage(installer_.path(), entries);
    // The existing b.txt is answered Yes, so exactly one question appears among the progress
    // events.
    WriteFileBytes(dest_ / "b.txt", "old");
    ui_.answers = {setup::mrYes};
    ASSERT_TRUE(Install(dest_.path()));

    const std::string pkg = ReadFileBytes(Pkg());
    const auto positions = PositionsAtBlocks(pkg);
    // Random bytes barely compress, so their 330000 bytes alone need more than five 64 KiB blocks.
    ASSERT_GE(positions.size(), 5u);
    std::vector<int> expected;
    // The percentage is truncated. The total here is 150000 + 2000000 + 180000 = 2330000, so a
    // position of 150000 gives 6.43... and becomes 6.
    for (uint64_t p : positions) expected.push_back(static_cast<int>(static_cast<double>(p) / totalSize_ * 100.0));
    EXPECT_EQ(ui_.ProgressValues(), expected);

    // Each position is painted at once; the question for b.txt comes when its entry is reached.
    ASSERT_EQ(ui_.events.size(), positions.size() * 2 + 1);
    size_t question = 0;
    for (size_t i = 0; i < ui_.events.size(); ++i) {
        if (ui_.events[i].kind == UiEvent::Message) {
            question = i;
            continue;
        }
        if (ui_.events[i].kind == UiEvent::Progress) {
            EXPECT_EQ(ui_.events[i + 1].kind, UiEvent::Repaint);
        }
    }
    // a.bin (150000 random bytes) spans the first three blocks before the question.
    EXPECT_EQ(question, 6u);
    // Progress is taken before each block is inflated, so the output of the last block never
    // counts toward the value, and it stays below 100.
    EXPECT_EQ(ui_.ProgressValues().back() < 100, true);
}

} // namespace
