#pragma once

#include <string>
#include <vector>

#include "engine/platform/IStorePage.h"

namespace Engine {

/// Remembers the addresses it was asked to open and opens nothing.
class RecordingStorePage final : public IStorePage {
public:
    bool Open(const std::string& url) override {
        _opened.push_back(url);
        return true;
    }
    const std::vector<std::string>& Opened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};

} // namespace Engine
