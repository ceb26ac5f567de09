#pragma once
// Makes SETUP.LST and SETUP.PKG from a vendor's manifest, and checks an existing pair.
#include <string>
#include <vector>

namespace builder {

struct FileSpec {
    std::string source;      // UTF-8 path, relative to the manifest's folder
    std::string name;        // cp1250
    std::string placeholder; // "(AppPath)", "(WinPath)" or "(WinSysPath)"
    std::string subfolder;   // cp1250
    bool registerLibrary = false;
    int line = 0;
};

struct Manifest {
    std::vector<std::pair<std::string, std::string>> keys; // in list order, values cp1250
    std::vector<FileSpec> files;
    std::string baseFolder; // UTF-8
};

// Raised with a plain-words message for anything wrong with the input.
struct BuildError {
    std::string message;
};

// Parses a manifest text (UTF-8); raises BuildError.
Manifest ParseManifest(const std::string& text, const std::string& baseFolder);

// Writes SETUP.LST and SETUP.PKG into `outFolder`; raises BuildError and then
// leaves no output file behind.
void BuildPackage(const Manifest& manifest, const std::string& outFolder);

// Checks a list and package pair; returns the problems found, empty when sound.
std::vector<std::string> VerifyPackage(const std::string& listBytes, const std::string& packagePath);

} // namespace builder
