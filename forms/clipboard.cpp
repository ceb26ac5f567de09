/*
 * Reads and writes clipboard text through Win32, holding the clipboard open only for the length of
 * each call. OpenedClipboard retries the open and closes the clipboard when it leaves scope, so a
 * throw after opening still releases it. Text is written as CF_UNICODETEXT and converted to and
 * from std::string with os::Widen and os::Narrow.
 */
#include "forms/clipboard.h"

#include <windows.h>

#include <cstring>

#include "engine/errors.h"
#include "os/text.h"

namespace forms {

namespace {

// Another program may hold the clipboard for a moment.
class OpenedClipboard {
public:
    OpenedClipboard() {
        // Up to ten tries 10 ms apart, so another holder gets about 100 ms before the constructor
        // throws.
        for (int attempt = 0; attempt < 10 && !opened_; ++attempt) {
            opened_ = ::OpenClipboard(nullptr) != FALSE;
            if (!opened_) ::Sleep(10);
        }
        if (!opened_) throw setup::EPlatformError("Cannot open clipboard");
    }
    // A destructor runs only after the constructor finished, and the constructor finishes only
    // when the open succeeded, so CloseClipboard is not called without an open.
    ~OpenedClipboard() { ::CloseClipboard(); }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;

private:
    bool opened_ = false;
};

} // namespace

TClipboard* Clipboard() {
    // A function-local static: built on the first call and shared by every later caller.
    static TClipboard clipboard;
    return &clipboard;
}

bool TClipboard::HasText() const {
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
}

std::string TClipboard::AsText() const {
    OpenedClipboard open;
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data) return {};
    const auto* text = static_cast<const wchar_t*>(::GlobalLock(data));
    if (!text) return {};
    // The locked memory belongs to the clipboard, so the text is copied before the unlock and the
    // close.
    std::wstring copy(text);
    ::GlobalUnlock(data);
    return os::Narrow(copy);
}

void TClipboard::SetAsText(const std::string& text) {
    // Converted before the clipboard is opened, so the clipboard is held only while the memory is
    // filled and handed over.
    const std::wstring wide = os::Widen(text);
    OpenedClipboard open;
    ::EmptyClipboard();
    // One extra character for the terminator: "abc" needs 4 wchar_t, 8 bytes.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (!memory) throw setup::EPlatformError("Out of memory");
    void* target = ::GlobalLock(memory);
    std::memcpy(target, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    // On success the system owns the memory; it is freed here only when the handover fails.
    if (!::SetClipboardData(CF_UNICODETEXT, memory)) {
        ::GlobalFree(memory);
        throw setup::EPlatformError("Cannot write to the clipboard");
    }
}

} // namespace forms
