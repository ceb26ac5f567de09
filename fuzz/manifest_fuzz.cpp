// The builder's manifest reader. Whatever manifest it accepts must make a pair
// that reads back to the same settings and entries, and that verify accepts.
// Every file line's source is pointed at one small file, so the fuzzer never
// reads the rest of the machine; at most 20 entries are built per input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/errors.h"
#include "engine/setup_list.h"
#include "fuzz_support.h"
#include "tools/package_builder.h"

namespace fs = std::filesystem;

namespace {

// A global, because the function given to atexit cannot capture the path.
fs::path g_work;

void RemoveWorkFolder() {
    std::error_code ec;
    fs::remove_all(g_work, ec);
}

// Created once per process; the process id in the name keeps parallel fuzz processes apart. The
// source file holds the 7 bytes "content".
const fs::path& WorkFolder() {
    static const fs::path folder = [] {
        const fs::path p = fs::temp_directory_path() / ("setup-fuzz-manifest-" + std::to_string(getpid()));
        fs::create_directories(p / "src");
        g_work = p;
        // Registered so the work folder is removed when the process exits.
        std::atexit(RemoveWorkFolder);
        std::ofstream(p / "src" / "s", std::ios::binary) << "content";
        return p;
    }();
    return folder;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    builder::Manifest m;
    try {
        m = builder::ParseManifest(text, (WorkFolder() / "src").string());
    } catch (const builder::BuildError& e) {
        // Refusing a manifest is allowed, but the refusal must say why.
        FUZZ_CHECK(!e.message.empty(), "a refusal without a message");
        return 0;
    }
    if (m.files.size() > 20) m.files.resize(20);
    for (auto& f : m.files) f.source = "s";

    // Every input builds into this same output folder.
    const fs::path out = WorkFolder() / "out";
    try {
        builder::BuildPackage(m, out.string());
    } catch (const builder::BuildError& e) {
        FUZZ_CHECK(false, "an accepted manifest failed to build: " + e.message);
    }
    const std::string list = ReadAll(out / "SETUP.LST");

    // Each setting from the manifest must read back exactly from the built list.
    for (const auto& [key, value] : m.keys)
        FUZZ_CHECK(setup::FindSetupValue(list, key) == value, "setting " + key + " does not read back");
    size_t n = 0;
    try {
        setup::EnumerateInstFiles([&](const std::string& key) { return setup::FindSetupValue(list, key); },
                                  [&](const setup::TInstFile& f) {
                                      FUZZ_CHECK(n < m.files.size(), "more entries read back than were built");
                                      // n pairs the n-th entry read back with the n-th entry
                                      // built.
                                      const builder::FileSpec& spec = m.files[n++];
                                      FUZZ_CHECK(f.name == spec.name && f.destination == spec.placeholder &&
                                                     f.subfolder == spec.subfolder &&
                                                     f.registerLibrary == spec.registerLibrary && f.size == 7,
                                                 "entry " + std::to_string(n) + " does not read back");
                                      return true;
                                  });
    } catch (const setup::EConvertError& e) {
        FUZZ_CHECK(false, std::string("an entry of the built list does not parse: ") + e.what());
    }
    FUZZ_CHECK(n == m.files.size(), "fewer entries read back than were built");
    // VerifyPackage returns a list of problems, and an empty list means the pair is accepted.
    const auto problems = builder::VerifyPackage(list, (out / "SETUP.PKG").string());
    FUZZ_CHECK(problems.empty(), "verify refuses a freshly built pair: " + (problems.empty() ? "" : problems[0]));
    return 0;
}
