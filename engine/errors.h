#pragma once
// Errors that nothing in the installer catches. Each carries the platform's
// own text (cp1250), which the application's top-level report shows as is.
#include <stdexcept>
#include <string>

namespace setup {

class EPlatformError : public std::runtime_error {
public:
    explicit EPlatformError(const std::string& text) : std::runtime_error(text) {}
};

// "File not found" and the other I/O error texts.
class EInOutError : public EPlatformError {
public:
    EInOutError(int code, const std::string& text) : EPlatformError(text), code_(code) {}
    int code() const { return code_; }
private:
    int code_;
};

// "Cannot open file %s".
class EFOpenError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// "'%s' is not a valid integer value".
class EConvertError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// Registry failures: the system's text for an error code, or "Invalid data type for '%s'".
class ERegistryException : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// A system call failed; the text is the system's message for its code.
class EOSError : public EPlatformError {
public:
    EOSError(unsigned long code, const std::string& text) : EPlatformError(text), code_(code) {}
    unsigned long code() const { return code_; }
private:
    unsigned long code_;
};

// The package stream could not deliver the bytes asked for (damaged or ended).
class EDecompressionError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// The text of an I/O error code as the platform words it.
std::string InOutErrorText(int code);

} // namespace setup
