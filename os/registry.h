#pragma once
// A small registry accessor: one root key, at most one open key at a time,
// typed reads of its values. Keys are owned and closed on every way out.
#include <windows.h>

#include <cstdint>
#include <string>

#include "handles.h"

namespace os {

// The registry view a 32-bit program sees. The 32-bit build asks for no view
// and so gets the system's own redirection (systems before 64-bit Windows
// refuse the view flags); the 64-bit build asks for the 32-bit view.
#ifdef _WIN64
constexpr REGSAM kThirtyTwoBitView = KEY_WOW64_32KEY;
#else
constexpr REGSAM kThirtyTwoBitView = 0;
#endif

enum class RegDataType { Unknown, String, ExpandString, Integer, Binary };

class Registry {
public:
    // `access` is the right keys are opened with by OpenKey, view flags included.
    explicit Registry(REGSAM access, HKEY root = HKEY_CURRENT_USER) : access_(access), root_(root) {}

    void SetRootKey(HKEY root);
    // Opens the key at `path` below the root key (a leading "\" is allowed)
    // with the accessor's access, creating it when asked. False when it does
    // not open; the calling thread's last error then holds the system's code.
    bool OpenKey(const std::string& path, bool canCreate);
    // The same for reading only (KEY_READ, in the accessor's view).
    bool OpenKeyReadOnly(const std::string& path);
    void CloseKey() { key_.reset(); }

    // Questions about a value of the open key; a missing value is Unknown, -1 in size.
    bool ValueExists(const std::string& name) const;
    RegDataType GetDataType(const std::string& name) const;
    int GetDataSize(const std::string& name) const;

    // A string value up to its first NUL; empty when missing or empty. Raises
    // ERegistryException "Invalid data type for '<name>'" for another type.
    std::string ReadString(const std::string& name) const;
    // A REG_DWORD value; raises ERegistryException for another type or a missing value.
    uint32_t ReadInteger(const std::string& name) const;
    // Reads at most `size` bytes of a binary value; the number read, -1 when it cannot be read.
    int ReadBinaryData(const std::string& name, void* buffer, int size) const;

private:
    bool Open(const std::string& path, REGSAM access, bool canCreate);
    // The raw value: type and bytes; false when it cannot be read.
    bool Query(const std::string& name, DWORD& type, std::string& data) const;

    REGSAM access_;
    HKEY root_;
    UniqueRegKey key_;
};

} // namespace os
