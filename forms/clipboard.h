#pragma once
// The system clipboard, plain text only.
#include <string>

namespace forms {

class TClipboard {
public:
    // The clipboard's text (cp1250), empty when it holds none.
    std::string AsText() const;
    // Replaces the clipboard's contents with the text. Throws when the
    // clipboard cannot be opened.
    void SetAsText(const std::string& text);
    bool HasText() const;
};

TClipboard* Clipboard();

} // namespace forms
