// The builder's verify over any list and package. The first two bytes give
// the list's length (little-endian), the list follows, the rest is the package.
// When verify finds nothing wrong, the pair must really be sound: DATA1 is the
// package's size, the package is one complete zlib stream with nothing after
// it, and the engine's stream delivers every entry's bytes and no fewer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

#include "engine/errors.h"
#include "engine/package_stream.h"
#include "engine/setup_list.h"
#include "fuzz_support.h"
#include "tools/package_builder.h"

namespace {

// One complete zlib stream with a good check and no byte after it; its length in `produced`.
bool SoundStream(const std::string& package, uint64_t& produced) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(package.data()));
    z.avail_in = static_cast<uInt>(package.size());
    std::vector<unsigned char> out(65536);
    int rc;
    do {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        rc = inflate(&z, Z_NO_FLUSH);
    } while (rc == Z_OK);
    produced = z.total_out;
    const bool sound = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return sound;
}

const std::string& PackagePath() {
    static const std::string path = "/tmp/setup-fuzz-verify-" + std::to_string(getpid()) + ".pkg";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t listSize = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    const std::string list(reinterpret_cast<const char*>(data) + 2, listSize);
    const std::string package(reinterpret_cast<const char*>(data) + 2 + listSize, size - 2 - listSize);
    {
        std::ofstream out(PackagePath(), std::ios::binary | std::ios::trunc);
        out.write(package.data(), static_cast<std::streamsize>(package.size()));
    }
    const auto problems = builder::VerifyPackage(list, PackagePath());
    std::remove(PackagePath().c_str());
    for (const auto& p : problems) FUZZ_CHECK(!p.empty(), "an empty problem text");
    if (!problems.empty()) return 0;

    const auto data1 = setup::TryParseListInt(setup::FindSetupValue(list, "DATA1"));
    FUZZ_CHECK(data1 && *data1 == setup::ScalePackageSize(static_cast<uint32_t>(package.size())),
               "verify accepted a DATA1 that does not match the package");
    uint64_t produced = 0;
    FUZZ_CHECK(SoundStream(package, produced), "verify accepted a package that is no sound zlib stream");

    // What the installer does with the pair: every entry's bytes, in order.
    ChunkSource source(package);
    setup::DecompressionStream stream(source, nullptr);
    int64_t total = 0;
    try {
        setup::EnumerateInstFiles([&](const std::string& key) { return setup::FindSetupValue(list, key); },
                                  [&](const setup::TInstFile& f) {
                                      FUZZ_CHECK(f.size >= 0, "verify accepted a negative size");
                                      stream.Skip(static_cast<uint64_t>(f.size));
                                      total += f.size;
                                      return true;
                                  });
    } catch (const setup::EPlatformError& e) {
        FUZZ_CHECK(false, std::string("the engine fails on a pair verify accepted: ") + e.what());
    }
    FUZZ_CHECK(static_cast<uint64_t>(total) == produced, "verify accepted sizes that leave stream bytes unread");
    return 0;
}
