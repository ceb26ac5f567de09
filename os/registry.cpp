/*
 * Implements Registry around one root key and at most one open key, kept in key_. Each Open
 * replaces that key, and SetRootKey or CloseKey drops it. The typed readers all go through Query,
 * which returns the raw type and bytes, then check the type and convert. On a closed accessor the
 * queries give false, Unknown, -1 or an empty string, while ReadInteger throws.
 */
#include "registry.h"

#include <cstring>

#include "../engine/errors.h"
#include "text.h"

namespace os {
namespace {

// Both view bits, so a read-only open keeps whichever view access_ asked for.
const REGSAM kViewFlags = KEY_WOW64_32KEY | KEY_WOW64_64KEY;

std::string InvalidDataType(const std::string& name) { return "Invalid data type for '" + name + "'"; }

} // namespace

void Registry::SetRootKey(HKEY root) {
    CloseKey();
    root_ = root;
}

bool Registry::OpenKey(const std::string& path, bool canCreate) { return Open(path, access_, canCreate); }

bool Registry::OpenKeyReadOnly(const std::string& path) {
    // Write rights in access_ are dropped; only its view bits carry over.
    return Open(path, KEY_READ | (access_ & kViewFlags), false);
}

bool Registry::Open(const std::string& path, REGSAM access, bool canCreate) {
    // The previous key is closed even when the new open fails, so after a failure no key is open.
    CloseKey();
    // One leading backslash is stripped: "\Software\X" becomes "Software\X".
    const std::wstring subKey = Widen(!path.empty() && path[0] == '\\' ? path.substr(1) : path);
    HKEY key = nullptr;
    const LSTATUS rc = canCreate ? RegCreateKeyExW(root_, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                   access, nullptr, &key, nullptr)
                                 : RegOpenKeyExW(root_, subKey.c_str(), 0, access, &key);
    // The registry calls return their code without setting the thread's last
    // error; callers report the last error, so it is set here.
    SetLastError(static_cast<DWORD>(rc));
    if (rc != ERROR_SUCCESS) return false;
    key_.reset(key);
    return true;
}

// Callers pass data empty, so the first call passes no buffer and only learns the size. The loop
// then resizes and asks again, and repeats on ERROR_MORE_DATA if the value grew. For example, size
// 12 leads to a resize to 12, then a filled buffer.
bool Registry::Query(const std::string& name, DWORD& type, std::string& data) const {
    if (!key_) return false;
    const std::wstring value = Widen(name);
    for (;;) {
        DWORD size = static_cast<DWORD>(data.size());
        const LSTATUS rc = RegQueryValueExW(key_.get(), value.c_str(), nullptr, &type,
                                            data.empty() ? nullptr : reinterpret_cast<BYTE*>(data.data()), &size);
        // A zero-length value succeeds on the first call with no buffer.
        if (rc == ERROR_SUCCESS && (!data.empty() || size == 0)) {
            data.resize(size);
            return true;
        }
        if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) return false;
        // Sized, or grown since it was sized: ask again with room for it.
        data.resize(size);
    }
}

bool Registry::ValueExists(const std::string& name) const {
    return key_ && RegQueryValueExW(key_.get(), Widen(name).c_str(), nullptr, nullptr, nullptr, nullptr) ==
                       ERROR_SUCCESS;
}

RegDataType Registry::GetDataType(const std::string& name) const {
    DWORD type = 0;
    if (!key_ || RegQueryValueExW(key_.get(), Widen(name).c_str(), nullptr, &type, nullptr, nullptr) !=
                     ERROR_SUCCESS)
        return RegDataType::Unknown;
    // Other types, such as REG_MULTI_SZ, map to Unknown.
    switch (type) {
    case REG_SZ: return RegDataType::String;
    case REG_EXPAND_SZ: return RegDataType::ExpandString;
    case REG_DWORD: return RegDataType::Integer;
    case REG_BINARY: return RegDataType::Binary;
    default: return RegDataType::Unknown;
    }
}

int Registry::GetDataSize(const std::string& name) const {
    DWORD size = 0;
    if (!key_ || RegQueryValueExW(key_.get(), Widen(name).c_str(), nullptr, nullptr, nullptr, &size) !=
                     ERROR_SUCCESS)
        return -1;
    return static_cast<int>(size);
}

std::string Registry::ReadString(const std::string& name) const {
    DWORD type = 0;
    std::string data;
    // Empty data returns before the type check, so a zero-length value of any type reads as an
    // empty string.
    if (!Query(name, type, data) || data.empty()) return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw setup::ERegistryException(InvalidDataType(name));
    // The bytes are read as UTF-16, and an odd trailing byte is dropped by the division. wcslen
    // then cuts at the first NUL, which also removes the stored terminator.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    text.resize(std::wcslen(text.c_str()));
    return Narrow(text);
}

uint32_t Registry::ReadInteger(const std::string& name) const {
    DWORD type = 0;
    std::string data;
    // Exactly four bytes are required.
    if (!Query(name, type, data) || type != REG_DWORD || data.size() != sizeof(uint32_t))
        throw setup::ERegistryException(InvalidDataType(name));
    uint32_t value = 0;
    std::memcpy(&value, data.data(), sizeof value);
    return value;
}

int Registry::ReadBinaryData(const std::string& name, void* buffer, int size) const {
    DWORD type = 0;
    std::string data;
    if (!Query(name, type, data) || type != REG_BINARY) return -1;
    // Copies the smaller of the value's length and size. A 10-byte value read with size 4 copies
    // and returns 4.
    const size_t n = data.size() < static_cast<size_t>(size) ? data.size() : static_cast<size_t>(size);
    std::memcpy(buffer, data.data(), n);
    return static_cast<int>(n);
}

} // namespace os
