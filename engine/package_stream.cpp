/*
 * Inflates the package's single zlib stream on demand. ReadExact pulls a compressed block of up to
 * kPackageInputBlock bytes from the ByteSource only once zlib has used up the previous one, runs
 * the progress callback once per block, and inflates straight into the caller's buffer. Skip reads
 * through ReadExact with a scratch buffer, and position_ counts every decompressed byte handed
 * out.
 */
#include "package_stream.h"

#include <vector>
#include <zlib.h>

#include "errors.h"

namespace setup {

struct DecompressionStream::State {
    z_stream z{};
    std::vector<uint8_t> input = std::vector<uint8_t>(kPackageInputBlock);
    bool ended = false;   // the zlib stream's end was reached
    // Set once the source has returned 0, so a later read throws without asking the source again.
    bool sourceDone = false;
};

DecompressionStream::DecompressionStream(ByteSource& source, std::function<void()> onBlock)
    : state_(std::make_unique<State>()), source_(source), onBlock_(std::move(onBlock)) {
    if (inflateInit(&state_->z) != Z_OK) throw EDecompressionError("Error while decompressing data");
}

DecompressionStream::~DecompressionStream() { inflateEnd(&state_->z); }

void DecompressionStream::ReadExact(void* buffer, size_t size) {
    z_stream& z = state_->z;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        // Once zlib has reported the stream's end, no further byte can be produced, so any bytes
        // still wanted are missing data.
        if (state_->ended) throw EDecompressionError("Unexpected end of package data");
        if (z.avail_in == 0) {
            if (state_->sourceDone) throw EDecompressionError("Unexpected end of package data");
            const size_t got = source_.Read(state_->input.data(), state_->input.size());
            if (got == 0) {
                state_->sourceDone = true;
                throw EDecompressionError("Unexpected end of package data");
            }
            z.next_in = state_->input.data();
            z.avail_in = static_cast<uInt>(got);
            if (onBlock_) onBlock_();
        }
        // uInt is 32 bits: hand out at most that much at once.
        const size_t chunk = size > 0x40000000u ? 0x40000000u : size;
        z.next_out = out;
        z.avail_out = static_cast<uInt>(chunk);
        // Z_BUF_ERROR only means no progress was possible this round; the loop then fetches fresh
        // input and tries again.
        const int rc = inflate(&z, Z_NO_FLUSH);
        const size_t produced = chunk - z.avail_out;
        out += produced;
        size -= produced;
        position_ += produced;
        if (rc == Z_STREAM_END) {
            state_->ended = true;
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
            throw EDecompressionError("Package data are damaged");
        }
    }
}

void DecompressionStream::Skip(uint64_t size) {
    std::vector<uint8_t> scratch(kCopyBufferSize);
    while (size > 0) {
        // For example, Skip(130000) reads 61440, 61440 and then 7120 bytes.
        const size_t n = size < scratch.size() ? static_cast<size_t>(size) : scratch.size();
        ReadExact(scratch.data(), n);
        size -= n;
    }
}

} // namespace setup
