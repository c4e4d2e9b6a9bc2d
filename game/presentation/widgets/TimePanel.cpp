/*
 * Turns a number of seconds into label text, either as suffixed parts or through a custom pattern.
 * Both ways split the span with ToParts and print numbers with AppendPadded; SetTime picks the way
 * and hands the result to Write, which skips unchanged text. Suffixes are fetched again on each
 * call without a custom format, and empty ones get their fallback only while the text is being
 * built. _buffer and _suffixes are members so that their storage is reused between calls.
 */
#include "game/presentation/widgets/TimePanel.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/localization/TimeData.h"

namespace Tarnvale::Gameplay::Ui {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// One span split into units, where hours, minutes and seconds are remainders of the next larger
// unit, not totals.
struct SpanParts {
    std::int64_t days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// Components truncate toward zero, so a negative span has negative parts.
SpanParts ToParts(double seconds) {
    // Infinity becomes the matching limit; NaN fails both comparisons and becomes 0.
    if (!std::isfinite(seconds))
        seconds = seconds > 0 ? 1e15 : (seconds < 0 ? -1e15 : 0);
    // The limit keeps the value well inside the 64-bit range, since converting an out-of-range
    // double to an integer is undefined.
    const double clamped = std::fmax(-1e15, std::fmin(1e15, seconds));
    const auto total = static_cast<std::int64_t>(std::trunc(clamped));
    SpanParts parts;
    // For 93784 seconds this gives 1 day, then 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4
    // seconds.
    parts.days = total / kSecondsPerDay;
    parts.hours = static_cast<int>((total / 3600) % 24);
    parts.minutes = static_cast<int>((total / 60) % 60);
    parts.seconds = static_cast<int>(total % 60);
    return parts;
}

// Pads the magnitude with zeros and puts the sign in front, so -5 with 2 digits becomes "-05". The
// digits are a minimum width: 123 with 2 digits stays "123".
void AppendPadded(std::string& out, std::int64_t value, int digits) {
    char buffer[32];
    const bool negative = value < 0;
    // Negating in unsigned arithmetic is defined even for the smallest 64-bit value, whose
    // positive counterpart does not fit the signed type.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                                  : static_cast<unsigned long long>(value);
    const int written = std::snprintf(buffer, sizeof buffer, "%0*llu", digits, magnitude);
    if (negative)
        out.push_back('-');
    out.append(buffer, static_cast<std::size_t>(written));
}

// Returns a reference to one of its arguments, so both must outlive the use of the result.
const std::string& Or(const std::string& value, const std::string& fallback) { return value.empty() ? fallback : value; }

} // namespace

const Engine::FieldList<TimePanel>& TimePanel::Fields() {
    static const Engine::FieldList<TimePanel> fields = Engine::FieldList<TimePanel>("TimePanel")
                                                           .Field("_label", &TimePanel::_label)
                                                           .Field("_localizedTime", &TimePanel::_localizedTime);
    return fields;
}

// The registered names differ from the member names, so code that looks a field up by name needs
// "DaySuffix", not "day".
const Engine::FieldList<TimeSuffixes>& TimeSuffixes::Fields() {
    static const Engine::FieldList<TimeSuffixes> fields = Engine::FieldList<TimeSuffixes>("TimeSuffixes")
                                                              .Field("DaySuffix", &TimeSuffixes::day)
                                                              .Field("HourSuffix", &TimeSuffixes::hour)
                                                              .Field("MinuteSuffix", &TimeSuffixes::minute)
                                                              .Field("SecondSuffix", &TimeSuffixes::second)
                                                              .Field("NowText", &TimeSuffixes::now);
    return fields;
}

void TimePanel::BuildTimeText(double seconds, int timeAmount, const TimeSuffixes& suffixes, std::string& out) {
    static const std::string dayFallback = "d", hourFallback = "h", minuteFallback = "m", secondFallback = "s";
    out.clear();
    if (timeAmount < 1)
        timeAmount = 4;
    const SpanParts parts = ToParts(seconds);
    int written = 0;
    // Writes one part if it applies and the limit is not reached. A skipped part does not use up
    // the limit: 3605 seconds with a limit of 2 gives "01h 05s", because the zero minutes are
    // passed over.
    auto part = [&](bool applies, std::int64_t value, int digits, const std::string& suffix, bool blank) {
        if (!applies || written >= timeAmount)
            return;
        AppendPadded(out, value, digits);
        out += suffix;
        if (blank)
            out.push_back(' ');
        ++written;
    };
    part(parts.days > 0, parts.days, 2, Or(suffixes.day, dayFallback), true);
    part(parts.hours > 0, parts.hours, 2, Or(suffixes.hour, hourFallback), true);
    part(parts.minutes > 0, parts.minutes, 2, Or(suffixes.minute, minuteFallback), true);
    // Zero seconds still count as a part, so a span of 0 reads "00s" instead of leaving the text
    // empty.
    part(parts.seconds >= 0, parts.seconds, 2, Or(suffixes.second, secondFallback), false);
}

std::string TimePanel::FormatSpan(double seconds, std::string_view format) {
    const SpanParts parts = ToParts(seconds);
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            // Only the same kind of quote closes the literal, so a single quote can stand inside
            // double quotes and the other way round.
            const std::size_t end = format.find(c, i + 1);
            if (end == std::string_view::npos)
                throw Engine::FormatException("Time format '" + std::string(format) + "' has an unclosed quote");
            out.append(format.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '\\') {
            if (i + 1 >= format.size())
                throw Engine::FormatException("Time format '" + std::string(format) + "' ends with a backslash");
            out.push_back(format[i + 1]);
            i += 2;
        } else if (c == 'd' || c == 'h' || c == 'm' || c == 's') {
            // The length of the run is the minimum digit count: for 5 minutes "m" gives "5" and
            // "mm" gives "05".
            std::size_t run = 1;
            while (i + run < format.size() && format[i + run] == c)
                ++run;
            const std::int64_t value = c == 'd' ? parts.days : c == 'h' ? parts.hours : c == 'm' ? parts.minutes : parts.seconds;
            // Days allow up to 8 letters, the other units up to 2; a longer run throws.
            if ((c != 'd' && run > 2) || run > 8)
                throw Engine::FormatException("Time format '" + std::string(format) + "' has too many '" + c + "'");
            // The sign is dropped here, so -90 seconds with mm':'ss reads "01:30". A caller that
            // needs the sign must add it.
            AppendPadded(out, value < 0 ? -value : value, static_cast<int>(run));
            i += run;
        } else {
            // Separators must be quoted or escaped too: a bare colon or space ends up here.
            throw Engine::FormatException("Time format '" + std::string(format) + "' has an unquoted '" + c + "'");
        }
    }
    return out;
}

void TimePanel::SetTime(double seconds, std::optional<std::string_view> customFormat, int timeAmount) {
    // An engaged but empty format still takes this path and writes an empty text. The localized
    // font is not applied here.
    if (customFormat) {
        Write(FormatSpan(seconds, *customFormat));
        return;
    }
    BuildTimeText(seconds, timeAmount, LocalizedSuffixes(), _buffer);
    Write(_buffer);
    // The flag is set only once a label exists, so a call made before SetLabel does not use up the
    // single font assignment.
    if (!_fontIsSet && _label) {
        Localization::DynamicLocalizationBinding::ManualSetLocalizedFont(_label);
        _fontIsSet = true;
    }
}

// Refreshes the four unit suffixes in place and returns the member, so the reference shows new
// values after the next call. The now text is not filled in, as SetNow reads it directly.
const TimeSuffixes& TimePanel::LocalizedSuffixes() {
    if (_localizedTime) {
        // The fallbacks are applied by BuildTimeText; an empty value stays empty here.
        _suffixes.day = _localizedTime->DaySuffix().LocalizeText(std::string());
        _suffixes.hour = _localizedTime->HourSuffix().LocalizeText(std::string());
        _suffixes.minute = _localizedTime->MinuteSuffix().LocalizeText(std::string());
        _suffixes.second = _localizedTime->SecondSuffix().LocalizeText(std::string());
    }
    return _suffixes;
}

void TimePanel::SetNow() {
    static const std::string fallback = "Now";
    // With localized data the extension assigns the label itself, bypassing the comparison in
    // Write.
    if (_localizedTime) {
        Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(_localizedTime->NowText(), _label, fallback);
        return;
    }
    Write(fallback);
}

void TimePanel::SetActive(bool active) { GetGameObject()->SetActive(active); }

void TimePanel::Write(const std::string& text) {
    if (_label && _label->GetText() != text)
        _label->SetText(text);
}

} // namespace Tarnvale::Gameplay::Ui
