/*
 * Tests the helpers that read the setup list. They cover how FindSetupValue finds a key's line,
 * the integer forms TryParseListInt accepts, and ParseListInt's error text. They also cover how
 * ParseInstFile splits an entry by comma count, RoundHalfEven, where EnumerateInstFiles stops,
 * ScalePackageSize's 32-bit wrap and TrimBlanks. Most cases are tables, and every failure message
 * names the input that failed.
 */
#include <gtest/gtest.h>

#include "engine/errors.h"
#include "engine/setup_list.h"

using namespace setup;

namespace {

// One lookup: the list text, the key asked for and the value expected; what names the rule when a
// case fails.
struct LookupCase {
    const char* what;
    std::string list;
    const char* key;
    std::string expected;
};

// "FileN=..." lines for N from `first` to `last`.
std::string ManyEntries(int first, int last) {
    std::string lines;
    for (int n = first; n <= last; ++n)
        lines += "File" + std::to_string(n) + "=f" + std::to_string(n) + ".dll,(AppPath),,0,12\r\n";
    return lines;
}

class ListLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(ListLookup, FindsTheValueByTheListRules) {
    const LookupCase& c = GetParam();
    // An empty expected string stands for both an absent key and an empty value; this test cannot
    // tell the two apart.
    EXPECT_EQ(FindSetupValue(c.list, c.key), c.expected) << c.what;
}

// The cases fix these rules: a line ends at CR LF or at a lone CR, while a lone LF stays in the
// value; Ctrl+Z ends the whole scan; the key must start the line exactly, match case and be
// followed by =; the value is kept byte for byte after the first =; the last matching line wins.
// Names use the index because the descriptions hold spaces, which gtest does not allow in test
// names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListLookup,
    testing::Values(
        LookupCase{"CR LF line ends", "AppTitle=Foo\r\nMDAC=1\r\n", "MDAC", "1"},
        LookupCase{"CR alone ends a line", "AppTitle=Foo\rMDAC=1\r", "MDAC", "1"},
        LookupCase{"last line needs no line end", "AppTitle=Foo\r\nMDAC=1", "MDAC", "1"},
        LookupCase{"LF alone is part of the line: the first key runs to the end", "AppTitle=Foo\nMDAC=1\n",
                   "AppTitle", "Foo\nMDAC=1\n"},
        LookupCase{"LF alone: a later key is never found", "AppTitle=Foo\nMDAC=1\n", "MDAC", ""},
        LookupCase{"Ctrl+Z hides what follows", "AppTitle=Foo\r\n\x1A" "MDAC=1\r\n", "MDAC", ""},
        LookupCase{"Ctrl+Z inside a value ends it", "AppTitle=Fo\x1Ao\r\n", "AppTitle", "Fo"},
        LookupCase{"File1 does not match File10", "File10=a,(AppPath),,0,1\r\n", "File1", ""},
        LookupCase{"File1 found beside File10", "File10=x\r\nFile1=y\r\n", "File1", "y"},
        LookupCase{"a leading blank matches nothing", " MDAC=1\r\n", "MDAC", ""},
        LookupCase{"letter case counts", "mdac=1\r\n", "MDAC", ""},
        LookupCase{"trailing blanks kept", "DEFAULTDIR=Foo  \r\n", "DEFAULTDIR", "Foo  "},
        LookupCase{"leading blanks of the value kept", "ICON= 1\r\n", "ICON", " 1"},
        LookupCase{"everything after the first = kept", "AppTitle=a=b=c\r\n", "AppTitle", "a=b=c"},
        LookupCase{"the last line wins", "MDAC=1\r\nMDAC=0\r\n", "MDAC", "0"},
        LookupCase{"a later empty value wins too", "MDAC=1\r\nMDAC=\r\n", "MDAC", ""},
        LookupCase{"absent key", "AppTitle=Foo\r\n", "MDAC", ""},
        LookupCase{"empty file", "", "MDAC", ""},
        LookupCase{"key without = is no match", "MDAC\r\n", "MDAC", ""},
        LookupCase{"bytes are taken as they stand", "AppTitle=P\xF8\xEDklad\r\n", "AppTitle", "P\xF8\xEDklad"},
        LookupCase{"empty lines are ignored", "\r\n\r\nMDAC=1\r\n\r\n", "MDAC", "1"},
        LookupCase{"a later match inside a line is passed over", "File1=y\r\nXFile1=z\r\nA=File1=w\r\n", "File1",
                   "y"},
        LookupCase{"the first line of a long list", "File1=a\r\n" + ManyEntries(2, 500), "File1", "a"},
        LookupCase{"Ctrl+Z far into a long list", ManyEntries(1, 300) + "\x1A" + "MDAC=1\r\n", "MDAC", ""}),
    [](const testing::TestParamInfo<LookupCase>& p) { return "case" + std::to_string(p.index); });

TEST(IntegerRule, AcceptedForms) {
    // Accepted: an optional sign, leading spaces, decimal digits, or hex after $, x, X or 0x. Hex
    // is read as a 32-bit pattern, so $FFFFFFFF is -1 and $80000000 is INT32_MIN. Extra leading
    // zeros are fine, so nine-digit $000000001 is 1.
    const std::pair<const char*, int32_t> accepted[] = {
        {"0", 0},           {"123", 123},        {"+7", 7},           {"-7", -7},
        {"  42", 42},       {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
        {"$10", 16},        {"x1f", 31},         {"X1F", 31},         {"0x10", 16},
        {"0XfF", 255},      {"$FFFFFFFF", -1},   {"$80000000", INT32_MIN}, {"$000000001", 1},
        {"007", 7},
    };
    for (const auto& [text, value] : accepted) {
        const auto v = TryParseListInt(text);
        ASSERT_TRUE(v.has_value()) << text;
        EXPECT_EQ(*v, value) << text;
    }
}

TEST(IntegerRule, RefusedForms) {
    // Refused: no digits after a prefix, trailing blanks, a leading tab, a sign before hex,
    // decimals outside int32, hex wider than 32 bits, fractions and exponents.
    const char* refused[] = {"", " ", "+", "-", "12 ", "1a", "2147483648", "-2147483649", "$", "0x", "x",
                             "-$10", "+0x10", "$100000000", "$1G", "1.5", "1e3", "\t1", "99999999999999999999"};
    for (const char* text : refused) EXPECT_FALSE(TryParseListInt(text).has_value()) << '"' << text << '"';
}

TEST(IntegerRule, RaisesTheConversionErrorWithTheText) {
    try {
        // ParseListInt turns a refused form into EConvertError quoting the text as given.
        ParseListInt("12a");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
}

TEST(ParseInstFile, FieldsByCount) {
    struct Case {
        const char* value;
        TInstFile expected;
    };
    // With five fields the order is name, destination, subfolder, flag, size, and registerLibrary
    // is true only for flag 1 here (0 and 2 give false). With fewer fields the last one is always
    // the size. The size follows the integer rules, so $10 is 16 and -3 stays negative.
    const Case cases[] = {
        {"a.exe,(AppPath),bin,1,100", {"a.exe", "(AppPath)", "bin", 100, true}},
        {"a.exe,(AppPath),,0,5", {"a.exe", "(AppPath)", "", 5, false}},
        {"a.dll,(WinSysPath),,2,5", {"a.dll", "(WinSysPath)", "", 5, false}},
        // Three fields: the third is the size.
        {"a.exe,(AppPath),9", {"a.exe", "(AppPath)", "", 9, false}},
        // Four fields: subfolder, then the size.
        {"a.exe,(AppPath),sub,9", {"a.exe", "(AppPath)", "sub", 9, false}},
        // Two fields: only name and size.
        {"a.exe,9", {"a.exe", "", "", 9, false}},
        {"a.exe,(AppPath),,1,-3", {"a.exe", "(AppPath)", "", -3, true}},
        {"a.exe,(AppPath),,1,$10", {"a.exe", "(AppPath)", "", 16, true}},
    };
    for (const Case& c : cases) {
        const TInstFile f = ParseInstFile(c.value);
        EXPECT_EQ(f.name, c.expected.name) << c.value;
        EXPECT_EQ(f.destination, c.expected.destination) << c.value;
        EXPECT_EQ(f.subfolder, c.expected.subfolder) << c.value;
        EXPECT_EQ(f.size, c.expected.size) << c.value;
        EXPECT_EQ(f.registerLibrary, c.expected.registerLibrary) << c.value;
    }
}

TEST(ParseInstFile, BadSizesRaiseTheConversionError) {
    // The size text is everything after the fourth comma, passed unchanged to the integer rule, so
    // "1,2" and "12 " fail. A value with no comma gives an empty size text.
    const std::pair<const char*, const char*> cases[] = {
        {"noComma", "'' is not a valid integer value"},
        {"a,(AppPath),,0,1,2", "'1,2' is not a valid integer value"},
        {"a,(AppPath),,0,12 ", "'12 ' is not a valid integer value"},
        {"a,(AppPath),,0,", "'' is not a valid integer value"},
    };
    for (const auto& [value, message] : cases) {
        try {
            ParseInstFile(value);
            ADD_FAILURE() << value << ": no error";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), message) << value;
        }
    }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    // Ties go to the even neighbour on both sides of zero (-2.5 gives -2); values that are not
    // ties round to the nearest integer.
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.4999), 2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
}

TEST(Enumeration, StopsAtTheFirstGap) {
    const std::string list = "File1=a,(AppPath),,0,1\r\nFile2=b,(AppPath),,0,2\r\nFile4=d,(AppPath),,0,4\r\n";
    std::vector<std::string> names;
    // The lookup is asked for File1, File2 and so on, and an empty value ends the walk. File3 is
    // absent here, so File4 is never reached.
    EnumerateInstFiles([&](const std::string& key) { return FindSetupValue(list, key); },
                       [&](const TInstFile& f) {
                           names.push_back(f.name);
                           // Returning true asks for the next entry.
                           return true;
                       });
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST(Enumeration, ABadEntryStopsWithTheConversionError) {
    // File2's size "two" fails the integer rule; the EConvertError leaves EnumerateInstFiles after
    // File1 was handed on, so seen ends at 1.
    const std::string list = "File1=a,(AppPath),,0,1\r\nFile2=b,(AppPath),,0,two\r\n";
    int seen = 0;
    EXPECT_THROW(EnumerateInstFiles([&](const std::string& key) { return FindSetupValue(list, key); },
                                    [&](const TInstFile&) { return ++seen, true; }),
                 EConvertError);
    EXPECT_EQ(seen, 1);
}

TEST(PackageScale, Data1WrapsAsA32BitSignedProduct) {
    // The product is formed in unsigned 32 bits and read back as int32_t, so 0x90000000 times the
    // factor comes out negative.
    EXPECT_EQ(ScalePackageSize(1000), 1000 * kPackageScaleFactor);
    // The product of a large size wraps modulo 2^32 and reads as signed.
    const uint32_t big = 0x90000000u;
    EXPECT_EQ(ScalePackageSize(big), static_cast<int32_t>(big * static_cast<uint32_t>(kPackageScaleFactor)));
    EXPECT_LT(ScalePackageSize(big), 0);
    // The wrapped negative size prints as decimal and parses back to the same value under the
    // list's integer rule.
    EXPECT_EQ(TryParseListInt(std::to_string(ScalePackageSize(big))), ScalePackageSize(big));
}

TEST(Trim, DropsBlanksAndControlsAtBothEnds) {
    // Spaces and tabs go at both ends, while blanks between words stay.
    EXPECT_EQ(TrimBlanks("  1 \t"), "1");
    EXPECT_EQ(TrimBlanks(""), "");
    EXPECT_EQ(TrimBlanks(" a b "), "a b");
}

} // namespace
