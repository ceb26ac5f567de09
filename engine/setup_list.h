#pragma once
// The setup list: Key=Value lines naming the product and every file entry.
// Everything here is portable C++ so the package builder and the native tests
// share it with the installer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace setup {

// Sizes in the list (DATA1 and every entry's size) are byte counts times this.
// 1 keeps the largest describable file at 2^31 - 1 bytes and DATA1 readable.
constexpr int32_t kPackageScaleFactor = 1;

// The list's and the package's file names, beside the installer's executable.
constexpr const char* kListFileName = "SETUP.LST";
constexpr const char* kPackageFileName = "SETUP.PKG";

// One file entry of the list.
struct TInstFile {
    std::string name;
    std::string destination;
    std::string subfolder;
    int32_t size = 0;       // true byte count (the list's field divided by the scale factor)
    bool registerLibrary = false;
};

// The value of `key` in the list's bytes; empty when absent. Lines end at CR
// (an LF right after it belongs to the line end), Ctrl+Z ends the text, the key
// must start the line and be followed by "=", and the last matching line wins.
std::string FindSetupValue(std::string_view listBytes, std::string_view key);

// The integer rule of the list. nullopt when `text` is not an integer.
std::optional<int32_t> TryParseListInt(std::string_view text);
// As above, raising EConvertError "'%s' is not a valid integer value".
int32_t ParseListInt(const std::string& text);

// Fills a TInstFile from one entry value; raises EConvertError for a size that
// is not an integer.
TInstFile ParseInstFile(const std::string& value);

// Rounds halves to the even neighbour, as the list's sizes are rounded.
int32_t RoundHalfEven(double value);

// Walks File1, File2, ... through `lookup` until the first empty value; every
// entry is parsed before `visit` sees it. `visit` returns false to stop early.
void EnumerateInstFiles(const std::function<std::string(const std::string&)>& lookup,
                        const std::function<bool(const TInstFile&)>& visit);

// The 32-bit product of a package size and the scale factor, as the list stores it.
int32_t ScalePackageSize(uint32_t lowSizeBits);

std::string TrimBlanks(const std::string& s);

} // namespace setup
