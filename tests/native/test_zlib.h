#pragma once
// Small helpers that make zlib streams for the tests.
#include <cstdint>
#include <random>
#include <string>
#include <zlib.h>

namespace testzlib {

inline std::string Compress(const std::string& data, int level = 9) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), level);
    out.resize(size);
    return out;
}

// Bytes that deflate barely shrinks, so the package spans many input blocks.
inline std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

} // namespace testzlib
