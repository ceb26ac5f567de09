#include "setup_list.h"

#include <cmath>
#include <cstring>

#include "errors.h"

namespace setup {

std::string InOutErrorText(int code) {
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    default: return "I/O error " + std::to_string(code);
    }
}

namespace {

// Where the text ends: at the first Ctrl+Z, or at the end of the bytes. The
// list is read and searched at every lookup, so this goes eight bytes at a time.
size_t TextEnd(std::string_view text) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    constexpr uint64_t kEof = 0x1Aull * kOnes;
    const char* p = text.data();
    const size_t n = text.size();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        v ^= kEof;
        if ((v - kOnes) & ~v & kHighs) break; // some byte of these eight is Ctrl+Z
    }
    for (; i < n; ++i)
        if (p[i] == '\x1A') return i;
    return n;
}

bool StartsLine(std::string_view text, size_t at) {
    // A line starts the text or follows a CR, or the LF that belongs to a CR's
    // line end (an LF right after a CR is never the start of a line).
    return at == 0 || (text[at - 1] == '\r' && text[at] != '\n') ||
           (text[at - 1] == '\n' && at >= 2 && text[at - 2] == '\r');
}

// Where the last line starting with `pattern` starts, or npos. Searches from the
// end with Horspool's skips taken leftwards: the window's leftmost byte says how
// far the next window that could match lies.
size_t FindLastLineStart(std::string_view text, std::string_view pattern) {
    const size_t m = pattern.size();
    if (m == 0 || m > text.size()) return std::string_view::npos;
    size_t skip[256];
    for (size_t& s : skip) s = m;
    for (size_t k = m - 1; k >= 1; --k) skip[static_cast<unsigned char>(pattern[k])] = k;
    const char* t = text.data();
    const char* pat = pattern.data();
    size_t at = text.size() - m;
    for (;;) {
        if (t[at] == pat[0]) {
            size_t k = 1;
            while (k < m && t[at + k] == pat[k]) ++k;
            if (k == m && StartsLine(text, at)) return at;
        }
        const size_t s = skip[static_cast<unsigned char>(t[at])];
        if (at < s) return std::string_view::npos;
        at -= s;
    }
}

} // namespace

std::string FindSetupValue(std::string_view text, std::string_view key) {
    text = text.substr(0, TextEnd(text));
    // The last line that starts with "key=" wins, so look from the end.
    std::string pattern;
    pattern.reserve(key.size() + 1);
    pattern.append(key).push_back('=');
    const size_t found = FindLastLineStart(text, pattern);
    if (found == std::string_view::npos) return std::string();
    const size_t valueStart = found + pattern.size();
    const size_t end = text.find('\r', valueStart);
    return std::string(text.substr(valueStart, end == std::string_view::npos ? std::string_view::npos
                                                                             : end - valueStart));
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<int32_t> TryParseListInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    s.remove_prefix(i);
    if (s.empty()) return std::nullopt;

    size_t hexStart = 0;
    if (s[0] == '$' || s[0] == 'x' || s[0] == 'X') hexStart = 1;
    else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) hexStart = 2;
    if (hexStart) {
        if (s.size() == hexStart) return std::nullopt;
        uint64_t v = 0;
        for (size_t k = hexStart; k < s.size(); ++k) {
            const int d = HexDigit(s[k]);
            if (d < 0) return std::nullopt;
            v = v * 16 + static_cast<uint64_t>(d);
            if (v > 0xFFFFFFFFull) return std::nullopt;
        }
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    }

    bool negative = false;
    size_t k = 0;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        k = 1;
    }
    if (k == s.size()) return std::nullopt;
    int64_t v = 0;
    for (; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
        v = v * 10 + (s[k] - '0');
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(v);
}

int32_t ParseListInt(const std::string& text) {
    if (auto v = TryParseListInt(text)) return *v;
    throw EConvertError("'" + text + "' is not a valid integer value");
}

int32_t RoundHalfEven(double value) {
    return static_cast<int32_t>(std::nearbyint(value)); // default rounding mode: to nearest, ties to even
}

namespace {

// Splits off the text before the first comma; false (and nothing taken) when there is none.
bool TakeField(std::string& remainder, std::string& field) {
    const size_t comma = remainder.find(',');
    if (comma == std::string::npos) return false;
    field = remainder.substr(0, comma);
    remainder.erase(0, comma + 1);
    return true;
}

} // namespace

TInstFile ParseInstFile(const std::string& value) {
    TInstFile f;
    std::string remainder = value;
    if (!TakeField(remainder, f.name)) remainder.clear();
    TakeField(remainder, f.destination);
    TakeField(remainder, f.subfolder);
    std::string reg;
    if (TakeField(remainder, reg)) f.registerLibrary = reg == "1";
    const int32_t scaled = ParseListInt(remainder);
    f.size = RoundHalfEven(static_cast<double>(scaled) / kPackageScaleFactor);
    return f;
}

void EnumerateInstFiles(const std::function<std::string(const std::string&)>& lookup,
                        const std::function<bool(const TInstFile&)>& visit) {
    for (long n = 1;; ++n) {
        const std::string value = lookup("File" + std::to_string(n));
        if (value.empty()) return;
        if (!visit(ParseInstFile(value))) return;
    }
}

int32_t ScalePackageSize(uint32_t lowSizeBits) {
    return static_cast<int32_t>(lowSizeBits * static_cast<uint32_t>(kPackageScaleFactor));
}

std::string TrimBlanks(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

} // namespace setup
