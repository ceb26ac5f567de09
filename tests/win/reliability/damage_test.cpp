// Damaged packages and lists against the real engine: each ends with the
// package check failing or with the copy failure message and the result
// false, never with a crash, a hang or success for a file not written whole,
// except where the damage lies in bytes the engine never reads (shown below).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <zlib.h>

#include "engine/installer.h"
#include "engine/setup_file.h"
#include "engine/setup_list.h"
#include "os/files.h"
#include "os/text.h"
#include "test_support.h"
#include "tools/package_builder.h"

using namespace testwin;

namespace {

// Where an entry's bytes lie in the package: the compressed offsets inflate
// has consumed when the entry's first and last bytes come out.
struct Span {
    size_t begin = 0, end = 0;
    size_t middle() const { return begin + (end - begin) / 2; }
};

size_t InputConsumedFor(const std::string& pkg, size_t outputBytes) {
    z_stream z{};
    inflateInit(&z);
    std::string out(outputBytes, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pkg.data()));
    z.avail_in = static_cast<uInt>(pkg.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(outputBytes);
    while (z.avail_out > 0 && inflate(&z, Z_NO_FLUSH) == Z_OK) {
    }
    const size_t consumed = z.total_in;
    inflateEnd(&z);
    return consumed;
}

std::string Inflate(const std::string& pkg) {
    std::string out(1 << 20, '\0');
    uLongf size = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                         reinterpret_cast<const Bytef*>(pkg.data()), static_cast<uLong>(pkg.size())), Z_OK);
    out.resize(size);
    return out;
}

// Equal bytes; on a difference, says where instead of printing the contents.
testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
    if (got == want) return testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    return testing::AssertionFailure() << got.size() << " bytes against " << want.size()
                                       << ", first difference at " << at;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string FlipBit(std::string bytes, size_t at, int bit = 2) {
    bytes.at(at) = static_cast<char>(bytes.at(at) ^ (1 << bit));
    return bytes;
}

// Text that deflate codes with Huffman tables, so a flipped bit garbles the codes.
std::string Prose(size_t n) {
    std::string s;
    for (unsigned i = 0; s.size() < n; ++i)
        s += "Řádek " + std::to_string(i * 7919 % 1000) + ": příliš žluťoučký kůň úpěl ďábelské ódy.\r\n";
    s.resize(n);
    return s;
}

const std::vector<Entry> kEntries = {
    {"první.txt", "(AppPath)", "", false, Prose(40000)},
    {"střed.bin", "(AppPath)", "data", false, RandomBytes(150000, 71)},  // stored: spans input blocks
    {"poslední.bin", "(AppPath)", "", false, RandomBytes(30000, 72)},
};

struct Layout {
    std::string pkg, list;
    std::vector<Span> spans;  // per entry
};

enum class Ends {
    Installs,            // success, every listed file as the vendor made it
    InstallsWrongFiles,  // success reported, but the list cut the stream wrongly
    CopyFails,           // the copy failure message and the result false
};

struct DamageCase {
    const char* what;
    std::function<void(Layout&)> damage;  // changes pkg and/or list
    bool checkPasses;                      // CheckPackage on the damaged pair
    Ends ends;
    int failsFrom = -1, failsTo = -1;      // CopyFails: the entry named, within this range
    int damagedEntry = -1;                 // an earlier entry written from damaged bytes, if any
};

class DamageTable : public testing::Test {
protected:
    void SetUp() override {
        ScratchFolder made("made");
        BuildPackage(made.path(), kEntries);
        original_.pkg = ReadFileBytes(made / "SETUP.PKG");
        original_.list = ReadFileBytes(made / "SETUP.LST");
        size_t at = 0;
        for (const Entry& e : kEntries) {
            original_.spans.push_back({InputConsumedFor(original_.pkg, at + 1),
                                       InputConsumedFor(original_.pkg, at + e.content.size())});
            at += e.content.size();
        }
        stream_ = Inflate(original_.pkg);
    }

    // The contents the list's (possibly damaged) sizes cut from the undamaged stream.
    std::vector<std::string> ListedContents(const std::string& list) const {
        std::vector<std::string> contents;
        size_t at = 0;
        setup::EnumerateInstFiles([&](const std::string& key) { return setup::FindSetupValue(list, key); },
                                  [&](const setup::TInstFile& f) {
                                      contents.push_back(stream_.substr(std::min(at, stream_.size()), f.size));
                                      at += static_cast<size_t>(f.size);
                                      return true;
                                  });
        return contents;
    }

    static std::string TargetOf(const ScratchFolder& dest, size_t i) {
        return dest.path() + "\\" + (kEntries[i].subfolder.empty() ? "" : kEntries[i].subfolder + "\\") +
               kEntries[i].name;
    }

    void Run(const DamageCase& c) {
        SCOPED_TRACE(c.what);
        Layout damaged = original_;
        c.damage(damaged);
        ScratchFolder installer("inst"), dest("dest");
        WriteFileBytes(installer / "SETUP.PKG", damaged.pkg);
        WriteFileBytes(installer / "SETUP.LST", damaged.list);
        setup::SetInstallerFolder(installer.path() + "\\");

        EXPECT_EQ(setup::CheckPackage(), c.checkPasses);
        // The builder's verify names something wrong in every pair of the table.
        const auto u8 = [](const std::string& p) { return std::filesystem::path(os::Widen(p)).u8string(); };
        EXPECT_FALSE(builder::VerifyPackage(damaged.list, u8(installer / "SETUP.PKG")).empty());

        ScriptedUI ui;
        setup::Installer engine(ui);
        const bool ok = engine.InstallFiles(dest.path());
        setup::SetInstallerFolder("");
        EXPECT_TRUE(os::OpenExclusiveForReading(installer / "SETUP.PKG").valid()) << "package left open";

        const auto expected = ListedContents(damaged.list);
        if (c.ends != Ends::CopyFails) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(ui.Messages().empty());
            size_t vendors = 0;
            for (size_t i = 0; i < expected.size(); ++i) {
                const std::string installed = ReadFileBytes(TargetOf(dest, i));
                EXPECT_TRUE(SameBytes(installed, expected[i])) << kEntries[i].name;
                vendors += installed == kEntries[i].content;
            }
            if (c.ends == Ends::Installs) EXPECT_EQ(vendors, expected.size());
            else EXPECT_LT(vendors, expected.size());
            return;
        }
        EXPECT_FALSE(ok);
        const auto messages = ui.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].header, "Kritická chyba");
        EXPECT_EQ(messages[0].icon, 16);
        EXPECT_EQ(messages[0].buttons, 0);
        int failed = -1;
        for (int i = 0; i < static_cast<int>(kEntries.size()); ++i)
            if (messages[0].text == "Nelze vytvořit cílový soubor " + TargetOf(dest, i) + " .") failed = i;
        ASSERT_NE(failed, -1) << messages[0].text;
        EXPECT_GE(failed, c.failsFrom);
        EXPECT_LE(failed, c.failsTo);
        for (int i = 0; i < static_cast<int>(kEntries.size()); ++i) {
            SCOPED_TRACE(kEntries[i].name);
            const std::string target = TargetOf(dest, i);
            if (i > failed) {
                EXPECT_FALSE(Exists(target)) << "written after the failure";
            } else if (i == failed) {
                // The partly written file stays, closed, and short of its bytes.
                EXPECT_LT(ReadFileBytes(target).size(), expected[i].size());
                EXPECT_TRUE(os::OpenExclusiveForReading(target).valid());
            } else if (i == c.damagedEntry) {
                EXPECT_FALSE(SameBytes(ReadFileBytes(target), expected[i])) << "written from damaged bytes";
            } else {
                EXPECT_TRUE(SameBytes(ReadFileBytes(target), expected[i]));
            }
        }
    }

    Layout original_;
    std::string stream_;
};

std::string ListSize(const Entry& e, long delta) {
    return "," + std::to_string(static_cast<long>(e.content.size()) + delta) + "\r\n";
}

TEST_F(DamageTable, EveryDamageEndsInTheCheckOrTheCopyMessage) {
    const auto cut = [](size_t keep) { return [keep](Layout& l) { l.pkg.resize(keep); }; };
    const auto tail = [](size_t drop) { return [drop](Layout& l) { l.pkg.resize(l.pkg.size() - drop); }; };
    const auto flip = [](std::function<size_t(const Layout&)> where) {
        return [where](Layout& l) { l.pkg = FlipBit(l.pkg, where(l)); };
    };
    const auto data1 = [](long delta) {
        return [delta](Layout& l) {
            const std::string size = std::to_string(l.pkg.size());
            l.list = Replace(l.list, "DATA1=" + size + "\r\n", "DATA1=" + std::to_string(l.pkg.size() + delta) + "\r\n");
        };
    };
    const auto lastSize = [](long delta) {
        return [delta](Layout& l) { l.list = Replace(l.list, ListSize(kEntries[2], 0), ListSize(kEntries[2], delta)); };
    };
    const DamageCase cases[] = {
        // Cut: DATA1 no longer matches, so the check fails; past that, the copy fails where the bytes run out.
        {"cut inside the zlib header", cut(1), false, Ends::CopyFails, 0, 0},
        {"cut inside the second entry's data", [](Layout& l) { l.pkg.resize(l.spans[1].middle()); }, false,
         Ends::CopyFails, 1, 1},
        {"cut before the last data byte", tail(5), false, Ends::CopyFails, 2, 2},
        // Every entry's bytes are there; only the check value after them is cut.
        {"cut inside the Adler-32 trailer", tail(2), false, Ends::Installs},
        {"empty package", cut(0), false, Ends::CopyFails, 0, 0},
        // Same size, so the check passes; inflate refuses the bytes.
        {"flipped bit in the header's first byte", flip([](const Layout&) { return size_t{0}; }), true,
         Ends::CopyFails, 0, 0},
        {"flipped bit in the header's second byte", flip([](const Layout&) { return size_t{1}; }), true,
         Ends::CopyFails, 0, 0},
        // Inflate may decode a damaged code into other bytes; the Adler-32 at the
        // end catches it then, naming the last entry, with the first written wrong.
        {"flipped bit in the first entry's coded data", flip([](const Layout& l) { return l.spans[0].middle(); }),
         true, Ends::CopyFails, 0, 2, 0},
        // Stored bytes carry no check of their own: the second entry is written
        // from the damaged bytes, and the Adler-32 stops the run at the last one.
        {"flipped bit in the second entry's stored data",
         flip([](const Layout& l) { return l.spans[1].middle(); }), true, Ends::CopyFails, 2, 2, 1},
        {"flipped bit in the Adler-32 trailer", flip([](const Layout& l) { return l.pkg.size() - 2; }), true,
         Ends::CopyFails, 2, 2},
        {"no zlib stream, same size", [](Layout& l) { l.pkg = RandomBytes(l.pkg.size(), 73); }, true,
         Ends::CopyFails, 0, 0},
        {"bytes after the zlib stream", [](Layout& l) { l.pkg += "trailing"; }, false, Ends::Installs},
        {"DATA1 one more than the package's size", data1(+1), false, Ends::Installs},
        {"DATA1 one less than the package's size", data1(-1), false, Ends::Installs},
        // The list promises more than the stream holds: the last entry runs out.
        {"sizes promise one byte more", lastSize(+1), true, Ends::CopyFails, 2, 2},
        // The list promises less: the engine never reads past the last entry's
        // bytes, so it reports success with files the list cut wrongly.
        {"sizes promise one byte fewer", lastSize(-1), true, Ends::InstallsWrongFiles},
        {"the first entry one byte short, the rest shifted",
         [](Layout& l) { l.list = Replace(l.list, ListSize(kEntries[0], 0), ListSize(kEntries[0], -1)); }, true,
         Ends::InstallsWrongFiles},
        // Damage in bytes after the last listed entry is never seen.
        {"last entry left out of the list, its bytes damaged",
         [](Layout& l) {
             l.list = l.list.substr(0, l.list.find("File3="));
             l.pkg = FlipBit(l.pkg, l.spans[2].middle());
         },
         true, Ends::Installs},
    };
    for (const DamageCase& c : cases) Run(c);
}

// A package whose Adler-32 trailer begins in the next 64 KiB input block after
// the last entry's final byte: a damaged trailer is never read, and the run
// reports success (all bytes, as it happens, sound).
TEST(DamageBeyondTheLastEntry, ATrailerInTheNextInputBlockGoesUnseen) {
    ScratchFolder installer("inst"), dest("dest");
    std::string pkg;
    size_t size = 70000;
    for (int attempt = 0; attempt < 20; ++attempt) {
        BuildPackage(installer.path(), {{"a.bin", "(AppPath)", "", false, RandomBytes(size, 74)}});
        pkg = ReadFileBytes(installer / "SETUP.PKG");
        const size_t over = pkg.size() % setup::kPackageInputBlock;
        if (over >= 1 && over <= 4) break;
        size += 2 * setup::kPackageInputBlock + 2 - pkg.size();  // aim two bytes into the next block
        pkg.clear();
    }
    ASSERT_FALSE(pkg.empty()) << "no package with its trailer across a block boundary";
    WriteFileBytes(installer / "SETUP.PKG", FlipBit(pkg, pkg.size() - 1));
    setup::SetInstallerFolder(installer.path() + "\\");
    EXPECT_TRUE(setup::CheckPackage());
    ScriptedUI ui;
    setup::Installer engine(ui);
    EXPECT_TRUE(engine.InstallFiles(dest.path()));
    setup::SetInstallerFolder("");
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(SameBytes(ReadFileBytes(dest / "a.bin"), RandomBytes(size, 74)));
}

} // namespace
