#pragma once

#include <string>

#include "game/services/analytics/AnalyticsMessage.h"

namespace Tarnvale::Services::Analytics {

/// The JSON text of analytics messages.
struct AnalyticsJson {
    /// One JSON object with a member per entry, in entry order: integers as numbers, booleans as
    /// true/false, texts as JSON strings (a null text as null), a nested message as an object.
    /// No message: "{}".
    static std::string Encode(const AnalyticsMessage* message);
    /// Appends `text` as a JSON string literal (quotes and escapes included).
    static void AppendString(std::string& out, const std::string& text);
};

} // namespace Tarnvale::Services::Analytics
