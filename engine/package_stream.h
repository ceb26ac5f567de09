#pragma once
// The package: one zlib stream holding every file's bytes back to back.
// Read forward only, in bounded compressed blocks, with a progress call per block.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace setup {

// Largest compressed block taken from the package at once.
constexpr size_t kPackageInputBlock = 65536;
// Largest piece copied from the stream into a target file at once.
constexpr size_t kCopyBufferSize = 61440;

// Where compressed bytes come from. Read returns 0 only at the end of the
// source, and throws on a read failure.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual size_t Read(uint8_t* buffer, size_t size) = 0;
};

class DecompressionStream {
public:
    // `onBlock` runs each time a new compressed block has been read, before
    // any of it is inflated.
    DecompressionStream(ByteSource& source, std::function<void()> onBlock);
    ~DecompressionStream();
    DecompressionStream(const DecompressionStream&) = delete;
    DecompressionStream& operator=(const DecompressionStream&) = delete;

    // Produces exactly `size` bytes, or throws EDecompressionError when the data
    // are damaged or end (the zlib stream included) before that.
    void ReadExact(void* buffer, size_t size);
    // Reads and drops `size` bytes in bounded pieces.
    void Skip(uint64_t size);
    // Decompressed bytes produced so far.
    uint64_t Position() const { return position_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    ByteSource& source_;
    std::function<void()> onBlock_;
    uint64_t position_ = 0;
};

} // namespace setup
