// The entry parser and the integer rule. The rule is checked against a
// reading built on the C library's strtoll/strtoull, and the parser against
// the field rule "the last field present is the size".
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/setup_list.h"
#include "fuzz_support.h"

namespace {

// Returns false for an empty tail, so a bare sign or a bare hex prefix does not count as a number.
bool AllOf(const std::string& s, size_t from, const char* digits) {
    if (from >= s.size()) return false;
    return s.find_first_not_of(digits, from) == std::string::npos;
}

// Leading spaces are skipped but trailing ones are not, because AllOf rejects them. A signed hex
// value is refused, since a sign is not a hex digit.
std::optional<int32_t> ReferenceInt(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return std::nullopt;
    const std::string s = text.substr(i);
    size_t hex = 0;
    // One-character prefixes are checked first; "0x" alone sets hex to 2 and then fails in AllOf.
    if (s[0] == '$' || s[0] == 'x' || s[0] == 'X') hex = 1;
    else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) hex = 2;
    if (hex) {
        if (!AllOf(s, hex, "0123456789abcdefABCDEF")) return std::nullopt;
        errno = 0;
        const unsigned long long v = std::strtoull(s.c_str() + hex, nullptr, 16);
        // ERANGE catches digit runs too long even for strtoull; values up to 0xFFFFFFFF wrap, so
        // "$FFFFFFFF" reads as -1.
        if (errno == ERANGE || v > 0xFFFFFFFFull) return std::nullopt;
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    const size_t digits = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (!AllOf(s, digits, "0123456789")) return std::nullopt;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    // Decimal values must fit in int32 with no wrap, so "4294967295" is refused.
    if (errno == ERANGE || v > INT32_MAX || v < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(v);
}

// An error's text as what() shows it: up to the first NUL byte.
std::string AsShown(const std::string& text) { return text.substr(0, text.find('\0')); }

// Always yields at least one part; "a,,b" gives {"a","","b"}, and a trailing comma gives an empty
// last part.
std::vector<std::string> SplitCommas(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t p = s.find(',', start);
        if (p == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto value = setup::TryParseListInt(text);
    const auto reference = ReferenceInt(text);
    FUZZ_CHECK(value == reference, "integer rule differs from the reference for \"" + text + "\"");
    try {
        // The throwing parser must agree with the optional one both on acceptance and on the
        // value.
        const int32_t raised = setup::ParseListInt(text);
        FUZZ_CHECK(value && raised == *value, "ParseListInt accepted what TryParseListInt refuses");
    } catch (const setup::EConvertError& e) {
        FUZZ_CHECK(!value, "ParseListInt refused an integer");
        // The message is compared up to its first NUL, because input bytes can include NUL.
        FUZZ_CHECK(e.what() == AsShown("'" + text + "' is not a valid integer value"), "conversion error text");
    }

    // Fields: with k commas, the name, then destination (k >= 2), subfolder
    // (k >= 3) and register (k >= 4); whatever follows the last of those is the size.
    const auto parts = SplitCommas(text);
    const size_t commas = parts.size() - 1;
    std::string sizeText;
    if (commas > 0) {
        // The size starts at part min(commas, 4), and any later parts are joined back with commas.
        // For example, "a,b,c,d,1,2" gives the size "1,2", which is no integer, while "a,5" gives
        // "5". With no commas the size is empty and parsing must fail.
        const size_t sizeAt = commas < 4 ? commas : 4;
        for (size_t i = sizeAt; i < parts.size(); ++i) sizeText += (i > sizeAt ? "," : "") + parts[i];
    }
    const auto expectedSize = ReferenceInt(sizeText);
    try {
        const setup::TInstFile f = setup::ParseInstFile(text);
        FUZZ_CHECK(expectedSize.has_value(), "an entry was parsed although its size is no integer");
        FUZZ_CHECK(f.name == (commas >= 1 ? parts[0] : ""), "name field");
        FUZZ_CHECK(f.destination == (commas >= 2 ? parts[1] : ""), "destination field");
        FUZZ_CHECK(f.subfolder == (commas >= 3 ? parts[2] : ""), "subfolder field");
        FUZZ_CHECK(f.registerLibrary == (commas >= 4 && parts[3] == "1"), "register field");
        // The read size is the size field divided by kPackageScaleFactor and rounded half to even.
        FUZZ_CHECK(f.size == setup::RoundHalfEven(static_cast<double>(*expectedSize) / setup::kPackageScaleFactor),
                   "size field");
    } catch (const setup::EConvertError& e) {
        FUZZ_CHECK(!expectedSize.has_value(), "an entry with an integer size raised the conversion error");
        FUZZ_CHECK(e.what() == AsShown("'" + sizeText + "' is not a valid integer value"),
                   "conversion error names another text");
    }
    return 0;
}
