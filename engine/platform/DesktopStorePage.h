#pragma once

#include "engine/platform/IStorePage.h"

namespace Engine {

/// Opens the page in the desktop's browser. Only "https://" addresses without control
/// characters or spaces are passed on, so a setting cannot make it launch anything else.
class DesktopStorePage final : public IStorePage {
public:
    bool Open(const std::string& url) override;
    /// Whether `url` is an address Open passes on.
    static bool IsAcceptedUrl(const std::string& url);
};

} // namespace Engine
