#pragma once

#include <string>

namespace Engine {

/// The system clipboard (text only).
class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual void SetText(const std::string& text) = 0;
    /// The clipboard's text; empty when it holds none.
    virtual std::string GetText() const = 0;
};

} // namespace Engine
