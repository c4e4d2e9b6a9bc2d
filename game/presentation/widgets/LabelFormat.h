#pragma once

#include <string>

namespace Engine {
class Text;
}

namespace Tarnvale::Gameplay::Ui {

/// The authored text of a label used as a format ("{0}/{1}"): captured on first use, before
/// anything is written, and kept from then on. An empty authored text is captured again later.
class LabelFormat {
public:
    /// The captured format, capturing it from `label` when not yet captured.
    const std::string& Capture(const Engine::Text& label);
    const std::string& Value() const { return _format; }
    bool IsCaptured() const { return !_format.empty(); }

private:
    std::string _format;
};

} // namespace Tarnvale::Gameplay::Ui
