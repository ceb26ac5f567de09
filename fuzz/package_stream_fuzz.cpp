// The package stream over any bytes. The first four bytes steer the test: how
// the source hands out its bytes and what is asked of the stream; the rest is
// the package. Every answer is checked against a plain inflate of the same
// bytes: delivered bytes are the stream's bytes, nothing is delivered beyond
// the data's end or damage, a sound stream delivers all of its bytes, and the
// stream always ends (error or bytes) instead of waiting.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

#include "engine/errors.h"
#include "engine/package_stream.h"
#include "fuzz_support.h"

namespace {

// At most this much is read per input, so a small input that inflates to
// gigabytes stays a quick case; the reference inflates a little further.
constexpr size_t kOutputCap = 4u << 20;
constexpr size_t kReferenceCap = kOutputCap + (1u << 20);

struct Reference {
    std::string bytes;  // what inflate produces before it stops (at most the cap)
    bool sound = false; // the zlib stream ended with a good check
};

Reference Inflate(const std::string& package) {
    Reference r;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return r;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(package.data()));
    z.avail_in = static_cast<uInt>(package.size());
    std::vector<unsigned char> out(65536);
    for (;;) {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        const int rc = inflate(&z, Z_NO_FLUSH);
        r.bytes.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        if (rc == Z_STREAM_END) r.sound = true;
        if (rc != Z_OK || r.bytes.size() >= kReferenceCap) break;
    }
    inflateEnd(&z);
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    static const size_t kChunks[8] = {65536, 1, 3, 100, 4096, 65535, 30001, 1 << 20};
    const size_t chunk = kChunks[data[0] & 7];
    const std::string package(reinterpret_cast<const char*>(data) + 4, size - 4);
    const Reference ref = Inflate(package);

    // Three asks steered by the input (read or skip, 0 to ~200 KB), then reads
    // of the installer's copy size until the stream fails or the cap is reached.
    std::vector<std::pair<bool, size_t>> asks;
    for (int i = 1; i <= 3; ++i) asks.emplace_back(data[i] & 1, static_cast<size_t>(data[i] >> 1) * 1597);
    ChunkSource source(package, chunk);
    size_t blocks = 0;
    setup::DecompressionStream stream(source, [&] { ++blocks; });
    std::string got;
    std::vector<char> buffer;
    for (size_t i = 0; got.size() < kOutputCap; ++i) {
        const bool skip = i < asks.size() && asks[i].first;
        const size_t ask = i < asks.size() ? asks[i].second : setup::kCopyBufferSize;
        const size_t before = got.size();
        bool failed = false;
        try {
            if (skip) {
                stream.Skip(ask);
                got.append(ref.bytes, before, std::min(ask, ref.bytes.size() - std::min(before, ref.bytes.size())));
            } else {
                buffer.assign(ask, '\0');
                stream.ReadExact(buffer.data(), ask);
                got.append(buffer.data(), ask);
            }
        } catch (const setup::EDecompressionError&) {
            failed = true;
        }
        const size_t end = before + ask;
        if (failed) {
            // A sound stream fails only when asked past its end.
            FUZZ_CHECK(!ref.sound || end > ref.bytes.size(), "a sound stream failed within its data");
            break;
        }
        FUZZ_CHECK(end <= ref.bytes.size(), "bytes delivered beyond the end of the stream's data");
        FUZZ_CHECK(got.compare(0, got.size(), ref.bytes, 0, got.size()) == 0, "delivered bytes differ from inflate's");
        FUZZ_CHECK(stream.Position() == got.size(), "position differs from the bytes delivered");
    }
    // One progress call per block taken from the source; never more blocks than it holds.
    const size_t block = std::min(chunk, setup::kPackageInputBlock);
    FUZZ_CHECK(blocks <= (package.size() + block - 1) / block, "more blocks than the source holds");
    return 0;
}
