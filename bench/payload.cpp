// bench_payload: makes one benchmark payload, the same bytes for the same
// arguments: the source files, a manifest for setuppkg, an index for the
// limit program and an NSIS script installing the same files.
//
//   bench_payload OUT_FOLDER FILES TOTAL_BYTES SEED KIND
//
// KIND "mixed": even files random bytes, odd files text-like; "random": all
// random. Files go in folders of at most 100 (d000, d001, ...), as a product
// lays them out, so no folder grows so large that name lookups dominate.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kFilesPerFolder = 100;

// splitmix64: small, fast and the same everywhere.
struct Rng {
    uint64_t s;
    uint64_t Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
};

[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "bench_payload: %s\n", message.c_str());
    std::exit(1);
}

// Words for the text-like files: lower-case letters, 2 to 9 of them.
std::vector<std::string> MakeVocabulary(uint64_t seed) {
    Rng rng{seed ^ 0x5EEDu};
    std::vector<std::string> words(400);
    for (auto& w : words) {
        const size_t len = 2 + rng.Next() % 8;
        for (size_t i = 0; i < len; ++i) w += static_cast<char>('a' + rng.Next() % 26);
    }
    return words;
}

void FillRandom(std::string& out, size_t size, Rng& rng) {
    out.resize(size);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const uint64_t v = rng.Next();
        for (int k = 0; k < 8; ++k) out[i + k] = static_cast<char>(v >> (8 * k));
    }
    for (uint64_t v = rng.Next(); i < size; ++i, v >>= 8) out[i] = static_cast<char>(v);
}

void FillText(std::string& out, size_t size, Rng& rng, const std::vector<std::string>& words) {
    out.clear();
    out.reserve(size + 16);
    size_t lineLength = 0;
    while (out.size() < size) {
        const std::string& w = words[rng.Next() % words.size()];
        out += w;
        lineLength += w.size();
        if (lineLength > 60 + rng.Next() % 20) {
            out += "\r\n";
            lineLength = 0;
        } else {
            out += ' ';
            ++lineLength;
        }
    }
    out.resize(size);
}

std::string FolderName(uint64_t index) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "d%03llu", static_cast<unsigned long long>(index / kFilesPerFolder));
    return buffer;
}

std::string FileName(uint64_t index, bool text) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "f%05llu.%s", static_cast<unsigned long long>(index), text ? "txt" : "bin");
    return buffer;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) Die("usage: bench_payload OUT_FOLDER FILES TOTAL_BYTES SEED mixed|random");
    const fs::path out = argv[1];
    const uint64_t files = std::strtoull(argv[2], nullptr, 10);
    const uint64_t total = std::strtoull(argv[3], nullptr, 10);
    const uint64_t seed = std::strtoull(argv[4], nullptr, 10);
    const std::string kind = argv[5];
    if (files == 0 || (kind != "mixed" && kind != "random")) Die("FILES must be positive, KIND mixed or random");

    // Sizes vary between half and one and a half times the mean and add up to the total exactly.
    Rng rng{seed};
    std::vector<double> weights(files);
    double sum = 0;
    for (auto& w : weights) sum += (w = 0.5 + rng.Unit());
    std::vector<uint64_t> sizes(files);
    uint64_t given = 0;
    for (uint64_t i = 0; i < files; ++i) given += (sizes[i] = static_cast<uint64_t>(total * (weights[i] / sum)));
    sizes.back() += total - given;
    for (uint64_t s : sizes)
        if (s > 2147483647ull) Die("a file would exceed the list's largest size");

    fs::remove_all(out);
    fs::create_directories(out / "src");
    std::ofstream manifest(out / "manifest.txt", std::ios::binary);
    std::ofstream index(out / "limit.idx", std::ios::binary);
    std::ofstream nsis(out / "installer.nsi", std::ios::binary);
    manifest << "AppTitle=Bench\nICON=0\n";
    // COMPRESSOR and OUTFILE come from makensis's command line (-D).
    nsis << "Unicode true\nTarget amd64-unicode\nSetCompressor /FINAL ${COMPRESSOR}\nName \"Bench\"\n"
            "OutFile \"${OUTFILE}\"\nInstallDir \"$TEMP\\bench\"\nRequestExecutionLevel user\n"
            "ShowInstDetails nevershow\nSection\n";

    const std::vector<std::string> words = MakeVocabulary(seed);
    std::string content;
    std::string currentFolder;
    for (uint64_t i = 0; i < files; ++i) {
        const bool text = kind == "mixed" && i % 2 == 1;
        const std::string folder = FolderName(i), name = FileName(i, text);
        if (folder != currentFolder) {
            fs::create_directories(out / "src" / folder);
            nsis << "SetOutPath \"$INSTDIR\\" << folder << "\"\n";
            currentFolder = folder;
        }
        if (text) FillText(content, sizes[i], rng, words);
        else FillRandom(content, sizes[i], rng);
        std::ofstream f(out / "src" / folder / name, std::ios::binary);
        f.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!f) Die("cannot write " + (out / "src" / folder / name).string());
        manifest << "File=src/" << folder << "/" << name << "|" << name << "|(AppPath)|" << folder << "|0\n";
        index << folder << " " << name << " " << sizes[i] << "\n";
        nsis << "File \"src/" << folder << "/" << name << "\"\n";
    }
    nsis << "SectionEnd\n";
    manifest.flush();
    index.flush();
    nsis.flush();
    if (!manifest || !index || !nsis) Die("cannot write the payload's descriptions");
    return 0;
}
