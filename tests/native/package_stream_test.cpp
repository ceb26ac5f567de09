/*
 * Checks that DecompressionStream reads a zlib package from a ByteSource, in order, in full-block
 * pieces. It also checks the per-block callback, zero-length reads, and which kinds of damage
 * raise EDecompressionError. StringSource serves an in-memory package and counts how often it is
 * read and the largest request, so the tests can see how the stream pulls its input.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/errors.h"
#include "engine/package_stream.h"
#include "test_zlib.h"

using namespace setup;

namespace {

// Serves a fixed string in pieces no larger than each request; once the string is used up, every
// further Read returns 0.
class StringSource : public ByteSource {
public:
    explicit StringSource(std::string data) : data_(std::move(data)) {}
    size_t Read(uint8_t* buffer, size_t size) override {
        ++reads;
        // pos_ never passes data_.size(), so the subtraction cannot wrap; at the end n is 0 and
        // nothing is copied.
        const size_t n = std::min(size, data_.size() - pos_);
        std::memcpy(buffer, data_.data() + pos_, n);
        pos_ += n;
        // Records the size the stream asked for, not the bytes handed back, so the test sees the
        // stream's request size even for the short last read.
        largestAsk = std::max(largestAsk, size);
        return n;
    }
    int reads = 0;
    size_t largestAsk = 0;
private:
    std::string data_;
    size_t pos_ = 0;
};

TEST(PackageStream, DeliversTheContentsBackToBackAndCountsBlocks) {
    const std::string a = testzlib::RandomBytes(100000, 1), b = "hello", c = testzlib::RandomBytes(70000, 2);
    const std::string packed = testzlib::Compress(a + b + c);
    StringSource src(packed);
    std::vector<uint64_t> positions;
    DecompressionStream* streamPtr = nullptr;
    // The lambda reads the position through streamPtr because it cannot name stream inside its own
    // initializer; streamPtr is set before the first read, and the first recorded position is 0.
    DecompressionStream stream(src, [&] { positions.push_back(streamPtr->Position()); });
    streamPtr = &stream;

    std::string got(a.size(), '\0');
    stream.ReadExact(got.data(), got.size());
    EXPECT_EQ(got, a);
    std::string gotB(5, '\0');
    stream.ReadExact(gotB.data(), 5);
    EXPECT_EQ(gotB, b);
    // Skip consumes c without a buffer, and Position still advances past it, to 100000 + 5 +
    // 70000.
    stream.Skip(c.size());
    EXPECT_EQ(stream.Position(), a.size() + b.size() + c.size());

    // One call per compressed block of at most 64 KiB, each before that block is inflated.
    const size_t blocks = (packed.size() + kPackageInputBlock - 1) / kPackageInputBlock;
    EXPECT_EQ(positions.size(), blocks);
    // The random data barely shrinks, so the package spans several blocks and at least one request
    // asks for a whole block.
    EXPECT_EQ(src.largestAsk, kPackageInputBlock);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.front(), 0u);
    for (size_t i = 1; i < positions.size(); ++i) EXPECT_GT(positions[i], positions[i - 1]);
    // Each call comes before its block is inflated, so even the last recorded position lies below
    // the total length.
    EXPECT_LT(positions.back(), a.size() + b.size() + c.size());
}

// A zero-length ReadExact must return without reading the source or firing the callback, even with
// a null buffer.
TEST(PackageStream, ZeroBytesReadsNothing) {
    StringSource src(testzlib::Compress("abc"));
    int calls = 0;
    DecompressionStream stream(src, [&] { ++calls; });
    stream.ReadExact(nullptr, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(src.reads, 0);
}

// Each damaged or short package must make ReadExact throw EDecompressionError instead of returning
// short or waiting for input that never comes.
TEST(PackageStream, FailuresRaiseAndNeverHang) {
    const std::string data = testzlib::RandomBytes(50000, 3) + std::string(50000, 'x');
    const std::string packed = testzlib::Compress(data);
    std::string flippedData = packed;
    // The three flips hit the middle of the deflate data, the first header byte and the last byte
    // of the Adler-32 trailer.
    flippedData[packed.size() / 2] ^= 0x10;
    std::string flippedHeader = packed;
    flippedHeader[0] ^= 0x01;
    std::string badTrailer = packed;
    badTrailer[packed.size() - 1] ^= 0x01;

    struct Case {
        const char* what;
        std::string package;
        size_t ask;
    };
    const Case cases[] = {
        {"asking for more than the stream holds", packed, data.size() + 1},
        {"package cut inside the data", packed.substr(0, packed.size() / 2), data.size()},
        {"package cut inside the header", packed.substr(0, 1), 10},
        {"empty package", "", 1},
        {"no zlib stream at all", "this is not zlib at all, just text", 5},
        {"flipped bit in the header", flippedHeader, 10},
        {"flipped bit in the data", flippedData, data.size()},
        // The Adler-32 is checked once the stream's end is reached while reading.
        {"flipped bit in the trailer, read to the end", badTrailer, data.size() + 1},
        // The last bytes come from the block that holds the trailer, which inflate checks at once.
        {"flipped bit in the trailer, exact read", badTrailer, data.size()},
    };
    for (const Case& c : cases) {
        StringSource src(c.package);
        // A null callback is accepted; no block notification is wanted here.
        DecompressionStream stream(src, nullptr);
        std::vector<char> buffer(c.ask);
        EXPECT_THROW(stream.ReadExact(buffer.data(), buffer.size()), EDecompressionError) << c.what;
    }
}

TEST(PackageStream, DamageBeyondTheBytesReadGoesUnseen) {
    // Two input blocks; only the start of the first is read, so a damaged
    // trailer in the second is never looked at.
    const std::string data = testzlib::RandomBytes(100000, 4);
    std::string packed = testzlib::Compress(data);
    // Without this check the trailer could sit in the first block and be checked as soon as that
    // block is inflated.
    ASSERT_GT(packed.size(), kPackageInputBlock);
    packed[packed.size() - 1] ^= 0x01;
    StringSource src(packed);
    DecompressionStream stream(src, nullptr);
    std::string out(1000, '\0');
    stream.ReadExact(out.data(), out.size());
    EXPECT_EQ(out, data.substr(0, 1000));
}

} // namespace
