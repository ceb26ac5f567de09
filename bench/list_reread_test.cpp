// The list lookup keeps its read buffer between calls (a speed measure found
// with the benchmark). What it returns must still come from the list as it is
// now: a shorter list after a longer one leaves no stale bytes behind, and a
// list that outgrows the buffer is read whole.
#include <gtest/gtest.h>

#include <string>

#include "engine/setup_file.h"
#include "tests/win/test_support.h"

namespace {

using testwin::ScratchFolder;
using testwin::WriteFileBytes;

TEST(ListRereadTest, EachLookupSeesTheListAsItIsNow) {
    ScratchFolder folder("reread");
    setup::SetInstallerFolder(folder.path() + "\\");
    const std::string filler = "X=" + std::string(200000, 'x') + "\r\n";
    struct Step {
        std::string list, key, expected;
    } steps[] = {
        {"AppTitle=Short\r\n", "AppTitle", "Short"},
        // Grows far beyond the buffer the first lookup left.
        {filler + "AppTitle=Long\r\n" + filler + "DATA1=7", "DATA1", "7"},
        {filler + "AppTitle=Long\r\n" + filler + "DATA1=7", "AppTitle", "Long"},
        // Shrinks again: the end of the longer list must not be seen.
        {"AppTitle=Again\r\nICON=1", "DATA1", ""},
        {"AppTitle=Again\r\nICON=1", "ICON", "1"},
        {"ICON=0", "ICON", "0"},
        {"", "ICON", ""},
    };
    for (const Step& s : steps) {
        WriteFileBytes(folder / "SETUP.LST", s.list);
        EXPECT_EQ(setup::ReadSetupValue(s.key), s.expected) << s.key << " in a list of " << s.list.size() << " bytes";
    }
    setup::SetInstallerFolder("");
}

} // namespace
