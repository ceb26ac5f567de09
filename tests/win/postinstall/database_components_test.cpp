// GetAdoVersion and InstallDatabaseComponents under Wine: an automation
// server of ours registered as "adodb.connection", and stand-ins for the two
// component installers that log how they were started.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/post_install.h"
#include "engine/setup_file.h"
#include "os/text.h"
#include "postinstall_support.h"
#include "test_support.h"

using namespace testwin;
using namespace testpost;

namespace {

// The fixture server is registered under the first id. No server is ever registered for the second
// id, so creating the object through it fails.
const char* const kFixtureClsid = "{6B1F0C52-3D4E-4A7B-9C1D-2E5F8A9B0C31}";
const char* const kUnregisteredClsid = "{6B1F0C52-3D4E-4A7B-9C1D-2E5F8A9B0C32}";
const char* const kProgIdKey = "Software\\Classes\\adodb.connection\\CLSID";
// This is the exact command line the first installer must get, compared character for character
// with the child log.
const std::string kMdacCommandLine = "MDAC_TYP.EXE /Q:A /C:\"dasetup /QNT\"";

// Makes "adodb.connection" name our fixture server (reporting a version
// text), or a class nobody serves. The system's own registration and the
// environment are put back at the end.
class AdoRegistration {
public:
    // SavedRegValue puts the ProgID's default value back when the object goes. The version
    // variable starts removed, so the fixture has no version text until Reports sets one.
    AdoRegistration()
        : progId_(HKEY_LOCAL_MACHINE, 0, kProgIdKey, ""), version_("SETUP_TEST_ADOVERSION", std::nullopt) {
        const std::string server = std::string("Software\\Classes\\CLSID\\") + kFixtureClsid + "\\InprocServer32";
        SetRegValue(HKEY_LOCAL_MACHINE, 0, server, "", REG_SZ, RegText(FixtureFolder() + "ado_fixture.dll"));
        SetRegValue(HKEY_LOCAL_MACHINE, 0, server, "ThreadingModel", REG_SZ, RegText("Apartment"));
    }
    // Only the fixture's class key is deleted here. The member destructors run after this body and
    // restore the ProgID value and the environment variable.
    ~AdoRegistration() {
        DeleteRegTree(HKEY_LOCAL_MACHINE, 0, std::string("Software\\Classes\\CLSID\\") + kFixtureClsid);
    }
    // nullopt: the object has no "Version".
    void Reports(const std::optional<std::string>& version) {
        // The ProgID is pointed at the fixture class each time, so a NotCreatable from an earlier
        // case is undone.
        SetRegValue(HKEY_LOCAL_MACHINE, 0, kProgIdKey, "", REG_SZ, RegText(kFixtureClsid));
        version_.Set(version);
    }
    void NotCreatable() { SetRegValue(HKEY_LOCAL_MACHINE, 0, kProgIdKey, "", REG_SZ, RegText(kUnregisteredClsid)); }

private:
    SavedRegValue progId_;
    ScopedEnv version_;
};

struct ChildRun {
    std::string program, commandLine, folder;
    bool operator==(const ChildRun& o) const {
        return program == o.program && commandLine == o.commandLine && folder == o.folder;
    }
};

// Lets gtest print a run readably when a comparison of runs fails.
std::ostream& operator<<(std::ostream& out, const ChildRun& r) {
    return out << r.program << " [" << r.commandLine << "] in " << r.folder;
}

// A scripted wizard that also notes how many children had finished when each status text was set.
class RecordingUI : public ScriptedUI {
public:
    explicit RecordingUI(const std::string& log) : log_(log) {}
    void SetStatusText(const std::string& text) override {
        ScriptedUI::SetStatusText(text);
        // If the status is set before any child has written the log, the file is absent and 0 is
        // recorded.
        runsAtStatus.push_back(Exists(log_) ? Lines(log_) : 0);
    }
    std::vector<size_t> runsAtStatus;

private:
    // The log is UTF-16LE, so a line end is the byte pair '\n', 0 starting at an even offset. A
    // '\n' byte at an odd offset is part of another character and is not counted.
    static size_t Lines(const std::string& path) {
        const std::string data = ReadFileBytes(path);
        size_t n = 0;
        for (size_t i = 0; i + 1 < data.size(); i += 2)
            if (data[i] == '\n' && data[i + 1] == 0) ++n;
        return n;
    }
    std::string log_;
};

class DatabaseComponentsTest : public testing::Test {
protected:
    // Members are built in declaration order, and these initialisers rely on it. log_ needs
    // installer_; the environment variable and ui_ need log_. The current folder is switched to
    // current_, whose name has a non-ASCII letter, before any test body runs.
    DatabaseComponentsTest()
        : installer_("inst"),
          current_("pracovní"),
          log_(installer_ / "children.log"),
          logEnv_("SETUP_TEST_CHILDLOG", log_),
          inCurrent_(current_.path()),
          ui_(log_) {
        // The installer folder is given with a trailing backslash. The destructor clears it so
        // that later tests do not see it.
        setup::SetInstallerFolder(installer_.path() + "\\");
    }
    ~DatabaseComponentsTest() override { setup::SetInstallerFolder(""); }

    void StandIn(const ScratchFolder& folder, const std::string& name) { CopyFixture("component_standin.exe", folder / name); }
    void BothBesideInstaller() {
        StandIn(installer_, "MDAC_TYP.EXE");
        StandIn(installer_, "JETSP3E.EXE");
    }

    std::vector<ChildRun> Runs() const {
        std::vector<ChildRun> runs;
        if (!Exists(log_)) return runs;
        const std::string bytes = ReadFileBytes(log_);
        // The bytes are read as UTF-16 text. An odd trailing byte is dropped by the division.
        std::wstring text(bytes.size() / 2, L'\0');
        memcpy(text.data(), bytes.data(), text.size() * 2);
        size_t at = 0;
        // Only lines ended by '\n' are read, so an unfinished last line is ignored.
        for (size_t end; (end = text.find(L'\n', at)) != std::wstring::npos; at = end + 1) {
            const std::wstring line = text.substr(at, end - at);
            // The first tab ends the program name and the last tab starts the folder, so a tab
            // inside the command line stays part of it.
            const size_t t1 = line.find(L'\t'), t2 = line.rfind(L'\t');
            runs.push_back({os::Narrow(line.substr(0, t1)), os::Narrow(line.substr(t1 + 1, t2 - t1 - 1)),
                            os::Narrow(line.substr(t2 + 1))});
        }
        return runs;
    }
    std::vector<ChildRun> BothRuns() const {
        // Both installers are expected in this order, each running in the test's current folder.
        // The second one gets only its own name as its command line.
        return {{"MDAC_TYP.EXE", kMdacCommandLine, current_.path()}, {"JETSP3E.EXE", "JETSP3E.EXE", current_.path()}};
    }

    // The status texts, each followed by letting the messages through.
    void ExpectStatusTexts(const std::vector<std::string>& texts) {
        // Only Status and Process events are compared, so other wizard events do not disturb the
        // check.
        std::vector<std::pair<int, std::string>> got, expected;
        for (const UiEvent& e : ui_.events)
            if (e.kind == UiEvent::Status || e.kind == UiEvent::Process) got.push_back({e.kind, e.text});
        for (const std::string& t : texts) {
            expected.push_back({UiEvent::Status, t});
            expected.push_back({UiEvent::Process, ""});
        }
        EXPECT_EQ(got, expected);
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        // Every message must be an error with an OK button and the header "Setup"; only the texts
        // are returned for comparison.
        for (const UiEvent& m : ui_.Messages()) {
            EXPECT_EQ(m.header, "Setup");
            EXPECT_EQ(m.icon, setup::kIconError);
            EXPECT_EQ(m.buttons, setup::kButtonsOk);
            texts.push_back(m.text);
        }
        return texts;
    }

    ScratchFolder installer_, current_;
    std::string log_;
    ScopedEnv logEnv_;
    ScopedCurrentFolder inCurrent_;
    AdoRegistration ado_;
    RecordingUI ui_;
};

TEST_F(DatabaseComponentsTest, TheAdoVersionDecidesWhetherTheComponentsAreInstalled) {
    struct Case {
        const char* what;
        bool creatable;
        std::optional<std::string> version;
        const char* decimalSeparator;
        double expected;
    };
    const Case cases[] = {
        {"not creatable", false, std::nullopt, ".", 0},
        {"no Version property", true, std::nullopt, ".", 0},
        {"2.8", true, "2.8", ".", 2.8},
        {"2.5", true, "2.5", ".", 2.5},
        {"exactly 2.6 is not older", true, "2.6", ".", 2.6},
        {"not a number", true, "2.6 beta", ".", 0},
        {"full stop under a decimal comma", true, "2.8", ",", 0},
        {"comma under a decimal comma", true, "2,8", ",", 2.8},
    };
    BothBesideInstaller();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileW(os::Widen(log_).c_str());
        ui_.events.clear();
        if (c.creatable)
            ado_.Reports(c.version);
        else
            ado_.NotCreatable();
        // The guard restores the user's decimal separator at the end of each iteration.
        ScopedDecimalSeparator separator(c.decimalSeparator);

        // Both a version that does not read as a number with the current separator and an object
        // without Version give 0. "2.8" under a comma separator is such a case.
        EXPECT_EQ(setup::GetAdoVersion(), c.expected);
        setup::InstallDatabaseComponents(ui_);

        // Below 2.6, both installers run after their status texts and the status is then cleared.
        // Exactly 2.6 or more runs nothing and only clears the status.
        if (c.expected < 2.6) {
            EXPECT_EQ(Runs(), BothRuns());
            ExpectStatusTexts({"Instaluji MDAC 2.6 ...", "Instaluji Jet 4.0 ...", ""});
        } else {
            EXPECT_EQ(Runs(), std::vector<ChildRun>{});
            ExpectStatusTexts({""});
        }
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
    }
}

TEST_F(DatabaseComponentsTest, EachChildIsWaitedForBeforeTheNextLabel) {
    ado_.NotCreatable();
    BothBesideInstaller();
    // With the children slowed, the log line counts 0, 1 and 2 at the three status texts show that
    // each child ended before the next text was set.
    ScopedEnv slowChildren("SETUP_TEST_CHILDDELAY", "300");
    setup::InstallDatabaseComponents(ui_);
    EXPECT_EQ(Runs(), BothRuns());
    // Status texts: MDAC before any child, Jet after MDAC ended, cleared after both.
    EXPECT_EQ(ui_.runsAtStatus, (std::vector<size_t>{0, 1, 2}));
}

TEST_F(DatabaseComponentsTest, OnlyInstallersBesideTheInstallerRun) {
    struct Case {
        const char* what;
        std::vector<std::string> beside;  // stand-ins beside the installer
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"MDAC missing: its message, Jet still runs", {"JETSP3E.EXE"}, {"Chyba při instalaci MDAC 2.6."}},
        {"Jet missing", {"MDAC_TYP.EXE"}, {"Chyba při instalaci Jet 4.0."}},
        {"both missing", {}, {"Chyba při instalaci MDAC 2.6.", "Chyba při instalaci Jet 4.0."}},
    };
    ado_.NotCreatable();
    // Planted where a search of the current folder would find them.
    StandIn(current_, "MDAC_TYP.EXE");
    StandIn(current_, "JETSP3E.EXE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileW(os::Widen(log_).c_str());
        // Both installer copies are removed in each case, so only the names listed in beside are
        // present.
        DeleteFileW(os::Widen(installer_ / "MDAC_TYP.EXE").c_str());
        DeleteFileW(os::Widen(installer_ / "JETSP3E.EXE").c_str());
        ui_.events.clear();
        for (const std::string& name : c.beside) StandIn(installer_, name);

        // The copies in the current folder must never be started. A missing installer gives its
        // own error message, and the other installer still runs.
        setup::InstallDatabaseComponents(ui_);

        std::vector<ChildRun> expected;
        for (const ChildRun& r : BothRuns())
            if (std::find(c.beside.begin(), c.beside.end(), r.program) != c.beside.end()) expected.push_back(r);
        EXPECT_EQ(Runs(), expected);
        EXPECT_EQ(MessageTexts(), c.messages);
        // The status texts are the same whether or not an installer was found.
        ExpectStatusTexts({"Instaluji MDAC 2.6 ...", "Instaluji Jet 4.0 ...", ""});
    }
}

// The cases show that leading and trailing blanks are accepted, and that the other separator or
// any extra character fails. A number may start or end with the separator, and an exponent needs
// digits. Overflow fails, while underflow reads as 0.
TEST(TextToFloat, ReadsNumbersWithTheGivenSeparator) {
    struct Case {
        const char* text;
        char separator;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"2.8", '.', true, 2.8},     {"2,8", ',', true, 2.8},    {"2.8", ',', false, 0},
        {"2,8", '.', false, 0},      {" 2.6 ", '.', true, 2.6},  {"-1.5e1", '.', true, -15},
        {"3", ',', true, 3},         {".5", '.', true, 0.5},     {"5.", '.', true, 5},
        {"", '.', false, 0},         {".", '.', false, 0},       {"2.8.1", '.', false, 0},
        {"2e", '.', false, 0},       {"1 000", '.', false, 0},   {"2.8x", '.', false, 0},
        {"1e999", '.', false, 0},    {"1e-999", '.', true, 0},   {"2.82", '.', true, 2.82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with " + c.separator);
        // value starts at -99, so a success that never wrote the result fails the value check. The
        // value is only compared when ok is expected.
        double value = -99;
        EXPECT_EQ(setup::TextToFloat(c.text, c.separator, value), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

} // namespace
