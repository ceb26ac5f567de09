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

// The list is read and searched at every lookup, so its bytes are looked at
// eight at a time: the high bit of each byte of the result is set where `word`
// holds the byte repeated in `copies`, and no other bit is.
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t Copies(unsigned char c) { return 0x0101010101010101ull * c; }

uint64_t EqualBytes(uint64_t word, uint64_t copies) {
    const uint64_t x = word ^ copies;
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

uint64_t Load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Where the text ends: at the first Ctrl+Z, or at the end of the bytes.
size_t TextEnd(std::string_view text) {
    const char* p = text.data();
    const size_t n = text.size();
    size_t i = 0;
    while (i + 8 <= n && !EqualBytes(Load8(p + i), Copies(0x1A))) i += 8;
    for (; i < n; ++i)
        if (p[i] == '\x1A') return i;
    return n;
}

// The last `c` in p[0, end), or npos.
size_t FindLastByte(const char* p, size_t end, char c) {
    const uint64_t copies = Copies(static_cast<unsigned char>(c));
    while (end >= 8 && !EqualBytes(Load8(p + end - 8), copies)) end -= 8;
    while (end > 0)
        if (p[--end] == c) return end;
    return std::string_view::npos;
}

bool StartsLine(std::string_view text, size_t at) {
    // A line starts the text or follows a CR, or the LF that belongs to a CR's
    // line end (an LF right after a CR is never the start of a line).
    return at == 0 || (text[at - 1] == '\r' && text[at] != '\n') ||
           (text[at - 1] == '\n' && at >= 2 && text[at - 2] == '\r');
}

// Where the last line starting with `key` and "=" starts, or npos. Every "="
// from the end is taken as the one after the key (most lines hold just one),
// so the text is crossed at eight bytes a step between candidates.
size_t FindLastKeyLine(std::string_view text, std::string_view key) {
    const size_t m = key.size();
    size_t end = text.size();
    for (;;) {
        const size_t equals = FindLastByte(text.data(), end, '=');
        if (equals == std::string_view::npos) return equals;
        if (equals >= m) {
            const size_t at = equals - m;
            size_t k = 0;
            while (k < m && text[at + k] == key[k]) ++k;
            if (k == m && StartsLine(text, at)) return at;
        }
        end = equals;
    }
}

} // namespace

std::string FindSetupValue(std::string_view text, std::string_view key) {
    text = text.substr(0, TextEnd(text));
    // The last line that starts with "key=" wins, so look from the end.
    const size_t found = FindLastKeyLine(text, key);
    if (found == std::string_view::npos) return std::string();
    const size_t valueStart = found + key.size() + 1;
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
