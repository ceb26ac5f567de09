#pragma once
// What the fuzz targets share: a check that stops the run with a message, so
// libFuzzer keeps the input that broke a rule as a crash case, and a package
// source over bytes in memory.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/package_stream.h"

#define FUZZ_CHECK(cond, what)                                                          \
    do {                                                                                \
        if (!(cond)) {                                                                  \
            std::fprintf(stderr, "rule broken at %s:%d: %s\n", __FILE__, __LINE__,      \
                         std::string(what).c_str());                                    \
            std::abort();                                                               \
        }                                                                               \
    } while (0)

// Hands out `data` in pieces of at most `chunk` bytes, as a short-reading file would.
class ChunkSource : public setup::ByteSource {
public:
    explicit ChunkSource(const std::string& data, size_t chunk = SIZE_MAX) : data_(data), chunk_(chunk) {}
    size_t Read(uint8_t* buffer, size_t size) override {
        const size_t n = std::min({size, chunk_, data_.size() - pos_});
        std::memcpy(buffer, data_.data() + pos_, n);
        pos_ += n;
        return n;
    }
private:
    const std::string& data_;
    size_t chunk_;
    size_t pos_ = 0;
};
