#pragma once
// Conversion between UTF-8 (the builder's manifests, our sources) and cp1250
// (the texts the installer shows and the list holds).
#include <optional>
#include <string>

namespace setup {

// nullopt when the text is no valid UTF-8 or holds a character cp1250 lacks.
std::optional<std::string> Utf8ToCp1250(const std::string& utf8);
std::string Cp1250ToUtf8(const std::string& cp1250);

} // namespace setup
