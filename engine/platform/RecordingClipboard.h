#pragma once

#include <string>
#include <vector>

#include "engine/platform/IClipboard.h"

namespace Engine {

/// A clipboard in memory that remembers every text set on it.
class RecordingClipboard final : public IClipboard {
public:
    void SetText(const std::string& text) override { _history.push_back(text); }
    std::string GetText() const override { return _history.empty() ? std::string() : _history.back(); }
    const std::vector<std::string>& History() const { return _history; }

private:
    std::vector<std::string> _history;
};

} // namespace Engine
