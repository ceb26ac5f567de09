/*
 * Provides a move-only owner for Win32 handles whose empty value and close call come from a traits
 * type. The same code therefore serves file handles, kernel handles, modules and registry keys. An
 * owner closes only a valid handle, and a moved-from owner is left holding the traits' invalid
 * value, so it closes nothing.
 */
#pragma once
// Owned handles, released on every way out. One template serves every kind.
#include <windows.h>
#include <utility>

namespace os {

template <typename H, typename Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(H h) : h_(h) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& o) noexcept : h_(std::exchange(o.h_, Traits::invalid())) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        // The self-check keeps a self-move from closing the owner's own handle. Otherwise reset
        // closes the old handle before taking the other's.
        if (this != &o) reset(std::exchange(o.h_, Traits::invalid()));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    H get() const { return h_; }
    bool valid() const { return h_ != Traits::invalid(); }
    explicit operator bool() const { return valid(); }
    // Gives up ownership without closing; the caller must then close the handle.
    H release() { return std::exchange(h_, Traits::invalid()); }
    void reset(H h = Traits::invalid()) {
        if (valid()) Traits::close(h_);
        h_ = h;
    }

private:
    H h_ = Traits::invalid();
};

struct FileHandleTraits {
    // CreateFile reports failure as INVALID_HANDLE_VALUE, while process and thread handles use
    // null. HANDLE therefore needs two traits, and using the wrong one would treat a failed handle
    // as valid.
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) { ::CloseHandle(h); }
};
struct KernelHandleTraits {
    static HANDLE invalid() { return nullptr; }
    static void close(HANDLE h) { ::CloseHandle(h); }
};
struct LibraryTraits {
    static HMODULE invalid() { return nullptr; }
    static void close(HMODULE h) { ::FreeLibrary(h); }
};
struct RegKeyTraits {
    static HKEY invalid() { return nullptr; }
    static void close(HKEY h) { ::RegCloseKey(h); }
};

using UniqueFile = UniqueHandle<HANDLE, FileHandleTraits>;       // CreateFile results
using UniqueKernelHandle = UniqueHandle<HANDLE, KernelHandleTraits>; // processes, threads
using UniqueLibrary = UniqueHandle<HMODULE, LibraryTraits>;
using UniqueRegKey = UniqueHandle<HKEY, RegKeyTraits>;

} // namespace os
