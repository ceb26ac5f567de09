// setuppkg: builds SETUP.LST + SETUP.PKG from a manifest, or verifies a pair.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "package_builder.h"

namespace fs = std::filesystem;

namespace {

// Exit code 2 marks bad usage, as opposed to 1 for a failed build or check.
int Usage() {
    std::cerr << "usage:\n"
                 "  setuppkg build MANIFEST OUTPUT_FOLDER   make SETUP.LST and SETUP.PKG\n"
                 "  setuppkg verify FOLDER                  check SETUP.LST and SETUP.PKG in FOLDER\n";
    return 2;
}

// Reads the whole file as bytes, with no newline translation. Returns false only when the file
// cannot be opened.
bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    try {
        // A command with the wrong number of arguments matches neither branch and ends in Usage.
        if (command == "build" && argc == 4) {
            const fs::path manifestPath = fs::u8path(argv[2]);
            std::string text;
            if (!ReadFile(manifestPath, text)) {
                std::cerr << "setuppkg: cannot read the manifest " << argv[2] << "\n";
                return 1;
            }
            // The manifest's own folder becomes the base, so File sources resolve relative to the
            // manifest rather than the working directory.
            const auto manifest = builder::ParseManifest(text, manifestPath.parent_path().u8string());
            builder::BuildPackage(manifest, argv[3]);
            std::cout << "setuppkg: wrote " << manifest.files.size() << " files to "
                      << (fs::u8path(argv[3]) / "SETUP.PKG").u8string() << " and SETUP.LST\n";
            return 0;
        }
        if (command == "verify" && argc == 3) {
            const fs::path folder = fs::u8path(argv[2]);
            std::string list;
            if (!ReadFile(folder / "SETUP.LST", list)) {
                std::cerr << "setuppkg: cannot read " << (folder / "SETUP.LST").u8string() << "\n";
                return 1;
            }
            // Every problem is printed before the exit code is decided, so one run reports them
            // all.
            const auto problems = builder::VerifyPackage(list, (folder / "SETUP.PKG").u8string());
            for (const auto& p : problems) std::cerr << "setuppkg: " << p << "\n";
            if (!problems.empty()) return 1;
            std::cout << "setuppkg: the list and the package agree\n";
            return 0;
        }
    } catch (const builder::BuildError& e) {
        std::cerr << "setuppkg: " << e.message << "\n";
        return 1;
    }
    return Usage();
}
