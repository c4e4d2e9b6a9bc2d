#pragma once

#include <string>

#include "engine/platform/IClipboard.h"

namespace Engine {

/// The desktop clipboard through SDL while a video subsystem runs; without one (headless) a
/// clipboard private to the process.
class DesktopClipboard final : public IClipboard {
public:
    void SetText(const std::string& text) override;
    std::string GetText() const override;

private:
    std::string _fallback;
};

} // namespace Engine
