/*
 * Turns a parsed manifest into a list and a package, and checks such a pair afterwards.
 * ParseManifest validates each manifest line into Manifest keys and FileSpec entries, and reports
 * problems through BuildError with the line number. BuildPackage concatenates every source file,
 * in manifest order, into one zlib stream through Deflater. It then writes the list, whose DATA1
 * and FileN sizes describe that stream, and moves both temporary files into place by rename;
 * TempFiles deletes them on any throw. VerifyPackage runs the matching checks from the reading
 * side and collects problems instead of throwing.
 */
#include "package_builder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <zlib.h>

#include "../engine/cp1250.h"
#include "../engine/errors.h"
#include "../engine/setup_list.h"

namespace fs = std::filesystem;

namespace builder {
namespace {

// These are all the keys other than File that a manifest may set. Their order here is also the
// order ParseManifest leaves them in, and so the order of their lines in the list.
const char* const kKeys[] = {"AppTitle", "AppEXE", "ICON", "MDAC", "POHODADIR", "DEFAULTDIR"};

// Every input error leaves through this throw. [[noreturn]] lets a caller put it on an if with no
// return after it.
[[noreturn]] void Fail(const std::string& message) { throw BuildError{message}; }

std::string At(int line) { return "manifest line " + std::to_string(line) + ": "; }

// Converts one manifest value to cp1250, or fails naming the field. Bytes below 0x20 are refused
// as well: the list is written as one CR LF line per entry, and an embedded CR or LF would split a
// line.
std::string ToCp1250(const std::string& utf8, int line, const std::string& what) {
    auto text = setup::Utf8ToCp1250(utf8);
    if (!text) Fail(At(line) + what + " \"" + utf8 + "\" cannot be written in the list's character set (cp1250)");
    for (char c : *text) {
        if (static_cast<unsigned char>(c) < 0x20)
            Fail(At(line) + what + " \"" + utf8 + "\" holds a control character");
    }
    return *text;
}

// Keeps empty parts, so the part count is always one more than the number of separators.
// Split("a||b", '|') gives a, an empty part and b, and an empty string gives one empty part.
// ParseManifest relies on this to count the five File fields exactly.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t p = s.find(sep, start);
        parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return parts;
        start = p + 1;
    }
}

// u8path reads the bytes as UTF-8, so non-ASCII manifest paths reach the file system intact
// instead of passing through the narrow code page.
fs::path PathOf(const std::string& utf8) { return fs::u8path(utf8); }

// Deletes the temporary outputs unless the build got through.
struct TempFiles {
    std::vector<fs::path> paths;
    bool keep = false;
    // Runs when BuildPackage unwinds from a Fail. The error_code overload keeps a failed removal,
    // such as a file that was never created, from throwing out of the destructor.
    ~TempFiles() {
        if (keep) return;
        std::error_code ec;
        for (auto& p : paths) fs::remove(p, ec);
    }
};

// Feeds a single zlib stream at level 9 into an open output stream. All files of a build pass
// through the same stream, and the caller ends it with one finishing Feed. The output stream must
// outlive this object.
class Deflater {
public:
    explicit Deflater(std::ofstream& out) : out_(out) {
        if (deflateInit(&z_, 9) != Z_OK) Fail("compression could not start");
    }
    ~Deflater() { deflateEnd(&z_); }
    // Loops while deflate fills the whole 64 KiB buffer, since more output may be pending. When
    // finishing, it also loops until Z_STREAM_END, so after Feed(nullptr, 0, true) the stream's
    // trailer is written. Each pass writes only the bytes deflate produced.
    void Feed(const char* data, size_t size, bool finish) {
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z_.avail_in = static_cast<uInt>(size);
        int rc;
        do {
            z_.next_out = buffer_;
            z_.avail_out = sizeof buffer_;
            rc = deflate(&z_, finish ? Z_FINISH : Z_NO_FLUSH);
            if (rc == Z_STREAM_ERROR) Fail("compression failed");
            out_.write(reinterpret_cast<char*>(buffer_), static_cast<std::streamsize>(sizeof buffer_ - z_.avail_out));
        } while (z_.avail_out == 0 || (finish && rc != Z_STREAM_END));
    }
private:
    z_stream z_{};
    std::ofstream& out_;
    Bytef buffer_[65536];
};

} // namespace

// Splits on LF and drops one trailing CR per line, so LF and CR LF manifests read alike; a UTF-8
// byte order mark is removed from the first line only. Blank lines and lines starting with # are
// skipped. Everything before the first = is the key, so a value may itself hold =. Keys are
// compared exactly and never trimmed: "AppTitle =x" has the key "AppTitle " and fails as unknown.
Manifest ParseManifest(const std::string& text, const std::string& baseFolder) {
    Manifest m;
    m.baseFolder = baseFolder;
    std::map<std::string, int> seen;
    const auto lines = Split(text, '\n');
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (i == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (setup::TrimBlanks(line).empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) Fail(At(lineNo) + "expected Key=Value, found \"" + line + "\"");
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        // A File line is source|name|placeholder|subfolder|register. The source stays UTF-8 for
        // the local file system, while name and subfolder are converted to cp1250 for the list.
        if (key == "File") {
            const auto f = Split(value, '|');
            if (f.size() != 5)
                Fail(At(lineNo) + "a file needs five fields: source|name|placeholder|subfolder|register");
            FileSpec spec;
            spec.line = lineNo;
            spec.source = f[0];
            if (spec.source.empty()) Fail(At(lineNo) + "the source path is empty");
            spec.name = ToCp1250(f[1], lineNo, "name");
            if (spec.name.empty()) Fail(At(lineNo) + "the installed name is empty");
            // Commas are refused because the list joins an entry's fields with commas. Path
            // separators, colons and dot names are refused so the name stays a plain file name.
            if (spec.name.find_first_of(",\\/:") != std::string::npos || spec.name == "." || spec.name == "..")
                Fail(At(lineNo) + "the name \"" + f[1] + "\" may hold no comma, \\, / or :");
            spec.placeholder = f[2];
            if (spec.placeholder != "(AppPath)" && spec.placeholder != "(WinPath)" && spec.placeholder != "(WinSysPath)")
                Fail(At(lineNo) + "unknown placeholder \"" + f[2] + "\"; use (AppPath), (WinPath) or (WinSysPath)");
            spec.subfolder = ToCp1250(f[3], lineNo, "subfolder");
            if (spec.subfolder.find(',') != std::string::npos)
                Fail(At(lineNo) + "the subfolder \"" + f[3] + "\" may hold no comma");
            // Each backslash-separated part must be a real name: "a\b" passes, while "\a", "a\\b"
            // and "a\.." fail on an empty or dot part. An empty subfolder splits into one empty
            // part, which the !empty test lets through.
            for (const auto& part : Split(spec.subfolder, '\\')) {
                if (!spec.subfolder.empty() && (part.empty() || part == "." || part == ".." ||
                                                part.find_first_of("/:") != std::string::npos))
                    Fail(At(lineNo) + "the subfolder \"" + f[3] + "\" must be a relative folder name");
            }
            if (!spec.subfolder.empty() && spec.placeholder != "(AppPath)")
                Fail(At(lineNo) + "a subfolder goes with (AppPath) only");
            // Only the exact texts 0 and 1 are accepted; "yes" or " 1" fail.
            if (f[4] != "0" && f[4] != "1") Fail(At(lineNo) + "the register flag is 0 or 1, not \"" + f[4] + "\"");
            spec.registerLibrary = f[4] == "1";
            m.files.push_back(spec);
            continue;
        }
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known) Fail(At(lineNo) + "unknown key \"" + key + "\"");
        // seen keeps the line where each key first appeared, so the duplicate message can point
        // back to it.
        if (seen.count(key)) Fail(At(lineNo) + "\"" + key + "\" given twice (first on line " + std::to_string(seen[key]) + ")");
        seen[key] = lineNo;
        m.keys.emplace_back(key, ToCp1250(value, lineNo, key));
    }
    // Keys in one fixed order, whatever the manifest's order.
    std::vector<std::pair<std::string, std::string>> ordered;
    // Rebuilds keys in kKeys order. Because duplicates were refused, each key appears at most
    // once. Files keep manifest order, which becomes their File1, File2 numbering in the list.
    for (const char* k : kKeys)
        for (auto& kv : m.keys)
            if (kv.first == k) ordered.push_back(kv);
    m.keys = ordered;
    return m;
}

// Expects a Manifest from ParseManifest. Missing parent folders are created too. The error_code
// from create_directories is ignored because is_directory decides whether the build can go on.
void BuildPackage(const Manifest& m, const std::string& outFolder) {
    const fs::path out = PathOf(outFolder);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (!fs::is_directory(out)) Fail("cannot create the output folder " + outFolder);

    // Both outputs are first written under .tmp names, so a build that fails before the renames
    // leaves any earlier SETUP.PKG and SETUP.LST untouched.
    const fs::path pkgTmp = out / "SETUP.PKG.tmp", lstTmp = out / "SETUP.LST.tmp";
    TempFiles temps{{pkgTmp, lstTmp}};

    std::vector<int32_t> sizes;
    {
        // This block ends before file_size is read: the Deflater is destroyed first and then the
        // file is closed, so the package's final length is on disk.
        std::ofstream pkg(pkgTmp, std::ios::binary | std::ios::trunc);
        if (!pkg) Fail("cannot write " + pkgTmp.u8string());
        Deflater deflater(pkg);
        std::vector<char> buffer(1 << 16);
        for (const FileSpec& f : m.files) {
            const fs::path src = PathOf(m.baseFolder) / PathOf(f.source);
            const std::string where = At(f.line) + "source \"" + src.u8string() + "\"";
            if (!fs::is_regular_file(src, ec)) Fail(where + " is missing or not a file");
            const uintmax_t size = fs::file_size(src, ec);
            if (ec) Fail(where + " cannot be read");
            // The list stores each size multiplied by kPackageScaleFactor. A file may therefore be
            // at most INT32_MAX divided by that factor, so the product stays within int32.
            if (size > static_cast<uintmax_t>(INT32_MAX / setup::kPackageScaleFactor))
                Fail(where + " is " + std::to_string(size) + " bytes; the list holds at most " +
                     std::to_string(INT32_MAX / setup::kPackageScaleFactor) + " bytes a file");
            std::ifstream in(src, std::ios::binary);
            if (!in) Fail(where + " cannot be read");
            uintmax_t left = size;
            // Reads exactly the size taken above. A file that shrank in the meantime fails on a
            // short read, and bytes that a growing file gains are not packed, so the recorded size
            // matches the packed bytes.
            while (left > 0) {
                const size_t n = left < buffer.size() ? static_cast<size_t>(left) : buffer.size();
                in.read(buffer.data(), static_cast<std::streamsize>(n));
                if (static_cast<size_t>(in.gcount()) != n) Fail(where + " could not be read whole (did it change?)");
                deflater.Feed(buffer.data(), n, false);
                left -= n;
            }
            // sizes[i] belongs to m.files[i] and supplies that entry's size in the list.
            sizes.push_back(static_cast<int32_t>(size));
        }
        // One finishing call closes the stream after all files. With no files, the package holds
        // just an empty zlib stream.
        deflater.Feed(nullptr, 0, true);
        pkg.flush();
        if (!pkg) Fail("cannot write " + pkgTmp.u8string() + " (disk full?)");
    }

    const uintmax_t pkgSize = fs::file_size(pkgTmp);
    std::string list;
    for (const auto& kv : m.keys) list += kv.first + "=" + kv.second + "\r\n";
    // DATA1 is the compressed package's length passed through ScalePackageSize; VerifyPackage
    // recomputes the same value to compare.
    list += "DATA1=" + std::to_string(setup::ScalePackageSize(static_cast<uint32_t>(pkgSize))) + "\r\n";
    for (size_t i = 0; i < m.files.size(); ++i) {
        const FileSpec& f = m.files[i];
        // Each entry becomes name,placeholder,subfolder,flag,scaled size, with the product taken
        // in int64. A registered a.dll in (AppPath) with no subfolder gives a line of the form
        // File1=a.dll,(AppPath),,1,size.
        list += "File" + std::to_string(i + 1) + "=" + f.name + "," + f.placeholder + "," + f.subfolder + "," +
                (f.registerLibrary ? "1" : "0") + "," +
                std::to_string(static_cast<int64_t>(sizes[i]) * setup::kPackageScaleFactor) + "\r\n";
    }
    {
        std::ofstream lst(lstTmp, std::ios::binary | std::ios::trunc);
        lst.write(list.data(), static_cast<std::streamsize>(list.size()));
        lst.flush();
        if (!lst) Fail("cannot write " + lstTmp.u8string() + " (disk full?)");
    }
    // The package is renamed before the list. keep is set only after both renames succeed, so on
    // any failure TempFiles removes whichever temporary file is still there.
    fs::rename(pkgTmp, out / "SETUP.PKG", ec);
    if (ec) Fail("cannot replace " + (out / "SETUP.PKG").u8string() + ": " + ec.message());
    fs::rename(lstTmp, out / "SETUP.LST", ec);
    if (ec) Fail("cannot replace " + (out / "SETUP.LST").u8string() + ": " + ec.message());
    temps.keep = true;
}

// Reports a bad pair without throwing; every problem found is returned as a sentence. A missing
// package still lets the list's own checks run.
std::vector<std::string> VerifyPackage(const std::string& listBytes, const std::string& packagePath) {
    std::vector<std::string> problems;
    std::error_code ec;
    const fs::path pkgPath = PathOf(packagePath);
    const bool havePackage = fs::is_regular_file(pkgPath, ec);
    const uintmax_t pkgSize = havePackage ? fs::file_size(pkgPath, ec) : 0;
    if (!havePackage) problems.push_back("the package " + packagePath + " is missing");

    const std::string data1 = setup::FindSetupValue(listBytes, "DATA1");
    const auto expected = setup::TryParseListInt(data1);
    if (data1.empty()) problems.push_back("the list has no DATA1");
    else if (!expected) problems.push_back("DATA1 \"" + setup::Cp1250ToUtf8(data1) + "\" is not an integer");
    else if (havePackage && *expected != setup::ScalePackageSize(static_cast<uint32_t>(pkgSize)))
        problems.push_back("DATA1 is " + data1 + " but the package's size gives " +
                           std::to_string(setup::ScalePackageSize(static_cast<uint32_t>(pkgSize))));

    int64_t total = 0;
    // Reads File1, File2 and so on until the first key with no value. Entries after a gap in the
    // numbering are never checked.
    for (long n = 1;; ++n) {
        const std::string key = "File" + std::to_string(n);
        const std::string value = setup::FindSetupValue(listBytes, key);
        if (value.empty()) break;
        try {
            const setup::TInstFile f = setup::ParseInstFile(value);
            // Negative sizes are reported and left out of total, which must later equal the
            // unpacked byte count.
            if (f.size < 0) problems.push_back(key + " has a negative size");
            else total += f.size;
            if (f.destination != "(AppPath)" && f.destination != "(WinPath)" && f.destination != "(WinSysPath)")
                problems.push_back(key + " has the unknown placeholder \"" + setup::Cp1250ToUtf8(f.destination) +
                                   "\" (it lands in the folder of the entry before it)");
        } catch (const setup::EConvertError& e) {
            problems.push_back(key + ": the size field is not an integer (" + setup::Cp1250ToUtf8(e.what()) + ")");
        }
    }
    if (!havePackage) return problems;

    std::ifstream in(pkgPath, std::ios::binary);
    if (!in) {
        problems.push_back("the package " + packagePath + " cannot be read");
        return problems;
    }
    // Inflates the package in 64 KiB pieces only to count its output; the unpacked data are not
    // kept.
    z_stream z{};
    inflateInit(&z);
    std::vector<char> input(65536);
    std::vector<unsigned char> output(65536);
    uint64_t produced = 0, trailing = 0;
    int rc = Z_OK;
    bool damaged = false;
    while (rc != Z_STREAM_END && !damaged) {
        in.read(input.data(), static_cast<std::streamsize>(input.size()));
        const size_t got = static_cast<size_t>(in.gcount());
        if (got == 0) break;
        z.next_in = reinterpret_cast<Bytef*>(input.data());
        z.avail_in = static_cast<uInt>(got);
        // Z_BUF_ERROR only means no progress was possible with the input at hand, so it is not
        // treated as damage. Any code other than Z_OK, Z_STREAM_END and Z_BUF_ERROR is.
        while (z.avail_in > 0 && rc != Z_STREAM_END) {
            z.next_out = output.data();
            z.avail_out = static_cast<uInt>(output.size());
            rc = inflate(&z, Z_NO_FLUSH);
            produced += output.size() - z.avail_out;
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                problems.push_back(std::string("the package's data are damaged (") + (z.msg ? z.msg : "inflate error") +
                                   ") after " + std::to_string(produced) + " bytes");
                damaged = true;
                break;
            }
        }
        // Once the stream ends, the unused rest of the current chunk and everything still left in
        // the file count as trailing bytes.
        if (rc == Z_STREAM_END) {
            trailing += z.avail_in;
            while (in.read(input.data(), static_cast<std::streamsize>(input.size())) || in.gcount() > 0)
                trailing += static_cast<uint64_t>(in.gcount());
        }
    }
    inflateEnd(&z);
    // Reaching end of file without Z_STREAM_END means the stream was cut short.
    if (!damaged && rc != Z_STREAM_END)
        problems.push_back("the package ends before its zlib stream does (cut short after " +
                           std::to_string(produced) + " bytes)");
    if (trailing > 0) problems.push_back("the package holds " + std::to_string(trailing) + " bytes after its zlib stream");
    // The size comparison runs only for a complete, undamaged stream, where produced is the true
    // unpacked length.
    if (!damaged && rc == Z_STREAM_END && static_cast<uint64_t>(total) != produced)
        problems.push_back("the entries' sizes add up to " + std::to_string(total) + " bytes but the package holds " +
                           std::to_string(produced));
    return problems;
}

} // namespace builder
