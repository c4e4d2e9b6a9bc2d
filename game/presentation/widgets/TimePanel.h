#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}

namespace Tarnvale::Localization {
class TimeData;
}

namespace Tarnvale::Gameplay::Ui {

/// The unit suffixes and the "now" text of a time panel, as plain texts; an empty one falls back to
/// "d", "h", "m", "s" and "Now".
struct TimeSuffixes {
    std::string day;
    std::string hour;
    std::string minute;
    std::string second;
    std::string now;

    static const Engine::FieldList<TimeSuffixes>& Fields();
};

/// A remaining time such as "01h 05m 30s", its unit suffixes and "now" text localized from the
/// authored `TimeData` (the fallbacks without one, or for an empty value). Each call reads the
/// selected locale, so after a locale switch the next call writes the new locale's suffixes; the
/// locale's font is given to the label once, on the first time written. The text is built part
/// by part, so any suffix text (quotes and backslashes included) is shown as it is. The label is
/// written only when the text changes, so a timer updated every frame allocates only once a second.
class TimePanel : public Engine::Component {
public:
    TimePanel() = default;
    TimePanel(const TimePanel& other) : Component(other), _label(other._label), _localizedTime(other._localizedTime) {}

    /// Writes the time left: with `customFormat`, the span in day/hour/minute/second pattern
    /// notation (d, h, m, s runs; quoted or backslash-escaped literals); otherwise up to
    /// `timeAmount` parts (below 1: all four) of days, hours, minutes (each only when above 0)
    /// and seconds (when not negative). Throws FormatException for a bad custom format.
    void SetTime(double seconds, std::optional<std::string_view> customFormat = std::nullopt, int timeAmount = 0);
    /// Localizes the "now" text into the label (fallback "Now").
    void SetNow();
    /// Shows or hides the panel's object.
    void SetActive(bool active);

    /// The text SetTime writes, without a label (no custom format).
    static void BuildTimeText(double seconds, int timeAmount, const TimeSuffixes& suffixes, std::string& out);
    /// The span written in a custom pattern.
    static std::string FormatSpan(double seconds, std::string_view format);

    void SetLabel(Engine::Text* label) { _label = label; }
    void SetLocalizedTime(std::shared_ptr<Localization::TimeData> data) { _localizedTime = std::move(data); }
    bool FontIsSet() const { return _fontIsSet; }
    static const Engine::FieldList<TimePanel>& Fields();

private:
    void Write(const std::string& text);
    /// The suffixes of the selected locale (each binding caches its value per locale).
    const TimeSuffixes& LocalizedSuffixes();

    Engine::Text* _label = nullptr;
    std::shared_ptr<Localization::TimeData> _localizedTime;
    bool _fontIsSet = false;
    TimeSuffixes _suffixes;
    std::string _buffer;
};

} // namespace Tarnvale::Gameplay::Ui
