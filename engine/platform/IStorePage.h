#pragma once

#include <string>

namespace Engine {

/// Opens the game's page in the store.
class IStorePage {
public:
    virtual ~IStorePage() = default;
    /// Opens `url` (an "https://" address). Returns false when it is refused or cannot be opened.
    virtual bool Open(const std::string& url) = 0;
};

} // namespace Engine
