// The list reader: key lookup over any bytes, and the walk over File1, File2, ...
// Each lookup is checked against a second reading of the line rules written
// as a character-by-character scanner.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/setup_list.h"
#include "fuzz_support.h"

namespace {

std::vector<std::string> ScanLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    bool afterCr = false;
    for (char c : text) {
        if (c == '\x1A') break;
        if (afterCr && c == '\n') {
            afterCr = false;
            continue;
        }
        afterCr = false;
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
            afterCr = true;
            continue;
        }
        line += c;
    }
    lines.push_back(line);
    return lines;
}

std::string ScannedValue(const std::vector<std::string>& lines, const std::string& key) {
    std::string value;
    const std::string prefix = key + "=";
    for (const auto& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0) value = line.substr(prefix.size());
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = ScanLines(text);

    std::vector<std::string> keys = {"AppTitle", "AppEXE", "ICON", "DATA1", "File1", "File2", "File10", ""};
    // Keys the input itself names, so lookups that match are common.
    for (size_t i = 0; i < lines.size() && i < 8; ++i) {
        const size_t eq = lines[i].find('=');
        if (eq != std::string::npos) keys.push_back(lines[i].substr(0, eq));
    }
    for (const auto& key : keys) {
        const std::string found = setup::FindSetupValue(text, key);
        FUZZ_CHECK(found == ScannedValue(lines, key), "lookup of \"" + key + "\" differs from the line rules");
    }

    // The entry walk sees File1.. up to the first empty value, each parsed, and
    // fails only with the conversion error.
    const auto lookup = [&](const std::string& key) { return setup::FindSetupValue(text, key); };
    long seen = 0;
    bool convertError = false;
    try {
        setup::EnumerateInstFiles(lookup, [&](const setup::TInstFile&) {
            ++seen;
            return true;
        });
    } catch (const setup::EConvertError&) {
        convertError = true;
    }
    long nonEmpty = 0;
    while (!ScannedValue(lines, "File" + std::to_string(nonEmpty + 1)).empty()) ++nonEmpty;
    if (convertError) FUZZ_CHECK(seen < nonEmpty, "a conversion error after the last entry");
    else FUZZ_CHECK(seen == nonEmpty, "the walk stopped somewhere other than the first empty entry");
    return 0;
}
