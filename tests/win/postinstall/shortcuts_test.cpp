// CreateShortcuts against the real shell under Wine: links read back through
// the shell link object, in the common folders and, when those cannot be
// resolved, in the user's.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/errors.h"
#include "engine/post_install.h"
#include "engine/setup_file.h"
#include "os/com.h"
#include "os/text.h"
#include "postinstall_support.h"
#include "test_support.h"

using namespace testwin;

namespace {

// What ReadLink gets back from a saved link: the stored target, the arguments and the working
// folder.
struct LinkInfo {
    std::string target, arguments, workingDirectory;
};

// Reads a saved link back through IShellLinkW; fails the test when it does not load.
LinkInfo ReadLink(const std::string& path) {
    // COM stays initialised for the whole read, and the link object is released before the scope
    // ends.
    os::ComScope com;
    os::ComPtr<IShellLinkW> link;
    os::OleCheck(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.put_void()));
    os::ComPtr<IPersistFile> file;
    os::OleCheck(link.As(file));
    os::OleCheck(file->Load(os::Widen(path).c_str(), STGM_READ));
    wchar_t buffer[MAX_PATH + 1];
    LinkInfo info;
    // SLGP_RAWPATH returns the target exactly as stored, without expanding environment strings.
    // The comparison is therefore with the path the engine wrote.
    os::OleCheck(link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH));
    info.target = os::Narrow(buffer);
    os::OleCheck(link->GetArguments(buffer, MAX_PATH));
    info.arguments = os::Narrow(buffer);
    os::OleCheck(link->GetWorkingDirectory(buffer, MAX_PATH));
    info.workingDirectory = os::Narrow(buffer);
    return info;
}

// The system's own answer, apart from the code under test.
std::string SystemFolder(int csidl) {
    wchar_t buffer[MAX_PATH];
    // A failed lookup gives an empty string. The tests that use the result assert it is not empty
    // before relying on it.
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
    return os::Narrow(buffer);
}

// Removes what a test created in folders outside its scratch folders.
struct RemoveAtEnd {
    std::vector<std::string> files, folders;
    // Files go first, because RemoveDirectoryW removes only empty folders. Failures are ignored,
    // so entries that were never created cost nothing.
    ~RemoveAtEnd() {
        for (auto& f : files) DeleteFileW(os::Widen(f).c_str());
        for (auto& d : folders) RemoveDirectoryW(os::Widen(d).c_str());
    }
};

class ShortcutsTest : public testing::Test {
protected:
    // The trailing backslash is part of the installer folder the engine expects. The destructor
    // resets it to empty so no later test inherits this fixture's folder.
    ShortcutsTest() : installer_("inst"), dest_("cíl") { setup::SetInstallerFolder(installer_.path() + "\\"); }
    ~ShortcutsTest() override { setup::SetInstallerFolder(""); }

    void List(const std::string& appExe) {
        // Each call overwrites SETUP.LST, so a test can change AppEXE between cases.
        WriteFileBytes(installer_ / "SETUP.LST", "AppTitle=" + title_ + "\r\nAppEXE=" + appExe + "\r\n");
    }
    void ExpectLink(const std::string& path, const std::string& target, const std::string& workingDirectory) {
        // Existence is asserted first so a missing link reports its path instead of a load failure
        // inside ReadLink.
        ASSERT_TRUE(Exists(path)) << path;
        const LinkInfo link = ReadLink(path);
        EXPECT_EQ(link.target, target) << path;
        EXPECT_EQ(link.arguments, "") << path;
        EXPECT_EQ(link.workingDirectory, workingDirectory) << path;
    }

    // The process id keeps link names apart between test processes, since the common desktop and
    // Programs folders are shared by the whole machine.
    const std::string title_ = "Účetní doplněk " + std::to_string(GetCurrentProcessId());
    ScratchFolder installer_, dest_;
};

TEST_F(ShortcutsTest, LinksOnTheCommonDesktopAndInTheCommonProgramsMenu) {
    struct Case {
        const char* what;
        std::string appExe;
        bool menuFolderExists;
        std::string workingSubfolder;  // below the destination, with its separator
    };
    const Case cases[] = {
        {"program in the folder", "ukázka.exe", false, "\\"},
        {"Programs subfolder there already", "ukázka.exe", true, "\\"},
        {"program in a subfolder", "bin\\ukázka.exe", false, "\\bin\\"},
    };
    const std::string desktop = SystemFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    const std::string menu = SystemFolder(CSIDL_COMMON_PROGRAMS) + "\\" + title_;
    ASSERT_FALSE(desktop.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleanup is declared inside the loop, so each case's links and menu folder are gone
        // before the next case checks that the menu folder is absent.
        RemoveAtEnd cleanup{{desktop + "\\" + title_ + ".lnk", menu + "\\" + title_ + ".lnk"}, {menu}};
        ASSERT_FALSE(Exists(menu));
        if (c.menuFolderExists) {
            // This case makes CreateShortcuts meet a title folder that already exists, which it
            // must accept.
            ASSERT_TRUE(CreateDirectoryW(os::Widen(menu).c_str(), nullptr));
        }
        List(c.appExe);
        const std::string target = dest_.path() + "\\" + c.appExe;
        // The result is ignored, because after the first case the bin folder already exists.
        CreateDirectoryW(os::Widen(dest_ / "bin").c_str(), nullptr);
        // The target only has to exist, so two bytes are enough.
        WriteFileBytes(target, "MZ");

        setup::CreateShortcuts(dest_.path());

        ExpectLink(desktop + "\\" + title_ + ".lnk", target, dest_.path() + c.workingSubfolder);
        ExpectLink(menu + "\\" + title_ + ".lnk", target, dest_.path() + c.workingSubfolder);
    }
}

TEST_F(ShortcutsTest, FolderLookupsThatComeBackEmptyOrUnusable) {
    ScratchFolder userDesktop("desk"), userPrograms("progs"), commonDesktop("cdesk"), commonPrograms("cprogs");
    struct Case {
        const char* what;
        // Any CSIDL not in the map is answered with an empty string, which the engine treats as
        // unresolved.
        std::map<int, std::string> folders;  // what the lookup answers; empty for the rest
        std::string desktopLink, menuLink;   // where the links must be; empty: none
    };
    const std::string link = "\\" + title_ + ".lnk";
    // This path lies below the destination and is never created, so the lookup answers but the
    // folder is unusable.
    const std::string missing = dest_ / "nowhere";
    const Case cases[] = {
        {"no common folders: the user's",
         {{CSIDL_DESKTOPDIRECTORY, userDesktop.path()}, {CSIDL_PROGRAMS, userPrograms.path()}},
         userDesktop.path() + link,
         userPrograms.path() + "\\" + title_ + link},
        {"common desktop only",
         {{CSIDL_COMMON_DESKTOPDIRECTORY, commonDesktop.path()},
          {CSIDL_DESKTOPDIRECTORY, userDesktop.path()},
          {CSIDL_PROGRAMS, userPrograms.path()}},
         commonDesktop.path() + link,
         userPrograms.path() + "\\" + title_ + link},
        {"common Programs only",
         {{CSIDL_COMMON_PROGRAMS, commonPrograms.path()},
          {CSIDL_DESKTOPDIRECTORY, userDesktop.path()},
          {CSIDL_PROGRAMS, userPrograms.path()}},
         userDesktop.path() + link,
         commonPrograms.path() + "\\" + title_ + link},
        {"folders that do not exist: nothing, and no error",
         {{CSIDL_COMMON_DESKTOPDIRECTORY, missing + "\\a"}, {CSIDL_COMMON_PROGRAMS, missing + "\\b"}},
         "",
         ""},
        {"nothing resolves: nothing, and no error", {}, "", ""},
    };
    List("ukázka.exe");
    const std::string target = dest_ / "ukázka.exe";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> asked;
        setup::CreateShortcuts(dest_.path(), [&](int csidl) {
            asked.push_back(csidl);
            const auto it = c.folders.find(csidl);
            return it == c.folders.end() ? std::string() : it->second;
        });

        // The expected question order is common desktop, user desktop, common Programs, user
        // Programs. A user folder is asked for only when its common folder got no answer. For
        // example, "common desktop only" expects {COMMON_DESKTOPDIRECTORY, COMMON_PROGRAMS,
        // PROGRAMS}. Folders that do not exist still count as answers, so no user folder is asked
        // for.
        std::vector<int> expectedAsks = {CSIDL_COMMON_DESKTOPDIRECTORY};
        if (!c.folders.count(CSIDL_COMMON_DESKTOPDIRECTORY)) expectedAsks.push_back(CSIDL_DESKTOPDIRECTORY);
        expectedAsks.push_back(CSIDL_COMMON_PROGRAMS);
        if (!c.folders.count(CSIDL_COMMON_PROGRAMS)) expectedAsks.push_back(CSIDL_PROGRAMS);
        EXPECT_EQ(asked, expectedAsks);

        std::vector<std::string> found;
        // Both the direct and the title-subfolder link are looked for in all four folders, so a
        // link placed in the wrong one shows up as unexpected.
        for (const ScratchFolder* f : {&userDesktop, &userPrograms, &commonDesktop, &commonPrograms}) {
            for (const std::string& p : {f->path() + link, f->path() + "\\" + title_ + link})
                if (Exists(p)) found.push_back(p);
        }
        std::vector<std::string> expected;
        for (const std::string& p : {c.desktopLink, c.menuLink})
            if (!p.empty()) expected.push_back(p);
        // Sorting makes the comparison independent of the order the folders were scanned.
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
        for (const std::string& p : expected) {
            ExpectLink(p, target, dest_.path() + "\\");
            // Removing the links makes the next case start without any.
            DeleteFileW(os::Widen(p).c_str());
        }
    }
}

// The shell link class redirected to one that nobody serves, for the object's life.
class ShellLinkUnavailable {
public:
    ShellLinkUnavailable() {
        // A TreatAs default value under the shell link CLSID makes COM activate the named class
        // instead. That class is registered nowhere, so CoCreateInstance fails with
        // REGDB_E_CLASSNOTREG.
        testpost::SetRegValue(HKEY_LOCAL_MACHINE, 0, kTreatAs, "", REG_SZ,
                              testpost::RegText("{6B1F0C52-3D4E-4A7B-9C1D-2E5F8A9B0C33}"));
    }
    // Removing the whole TreatAs key lets the shell link class resolve normally again for later
    // tests.
    ~ShellLinkUnavailable() { testpost::DeleteRegTree(HKEY_LOCAL_MACHINE, 0, kTreatAs); }

private:
    static constexpr const char* kTreatAs = "Software\\Classes\\CLSID\\{00021401-0000-0000-C000-000000000046}\\TreatAs";
};

TEST_F(ShortcutsTest, AShellLinkObjectThatCannotBeHadIsAnError) {
    List("ukázka.exe");
    const std::string desktop = SystemFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    // Declared before the redirect, cleanup is destroyed after it. The key is therefore removed
    // first, then any link that was left on the desktop.
    RemoveAtEnd cleanup{{desktop + "\\" + title_ + ".lnk"}, {}};
    ShellLinkUnavailable unavailable;
    try {
        setup::CreateShortcuts(dest_.path());
        FAIL() << "no error";
    } catch (const setup::EOSError& e) {
        // The HRESULT is compared as the unsigned value the error carries, 0x80040154.
        EXPECT_EQ(e.code(), static_cast<unsigned long>(REGDB_E_CLASSNOTREG));
        // The system's text; Wine has none for this code, so the code itself.
        const std::string text = os::SysErrorMessage(REGDB_E_CLASSNOTREG);
        EXPECT_EQ(e.what(), text.empty() ? "OLE error 80040154" : text);
    }
    // A failed shell link object must not leave a link file on the common desktop.
    EXPECT_FALSE(Exists(desktop + "\\" + title_ + ".lnk"));
}

} // namespace
