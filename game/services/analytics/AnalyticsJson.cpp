/*
 * Writes an analytics message as compact JSON text, appending everything to one output string.
 * AppendMessage and AppendValue call each other for nested messages, with a depth count that
 * bounds the recursion, and keys and texts share one escaping routine.
 */
#include "game/services/analytics/AnalyticsJson.h"

#include <cstdio>

namespace Tarnvale::Services::Analytics {

namespace {
void AppendMessage(std::string& out, const AnalyticsMessage* message, int depth);

void AppendValue(std::string& out, const AnalyticsValue& value, int depth) {
    std::visit(
        [&](const auto& item) {
            using T = std::decay_t<decltype(item)>;
            // Booleans need their own branch, since std::to_string would print them as 1 or 0;
            // both integer widths reach the last branch.
            if constexpr (std::is_same_v<T, std::nullptr_t>)
                out += "null";
            else if constexpr (std::is_same_v<T, bool>)
                out += item ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>)
                AnalyticsJson::AppendString(out, item);
            else if constexpr (std::is_same_v<T, const AnalyticsMessage*>)
                AppendMessage(out, item, depth + 1);
            else
                out += std::to_string(item);
        },
        value.Value);
}

// The top message has depth 0, so depths 0 to 8 are written out and a message at depth 9 becomes
// null. A null pointer gives an empty object at any depth.
void AppendMessage(std::string& out, const AnalyticsMessage* message, int depth) {
    // Only the payload nests; a cycle would be a programming error, not worth a stack overflow.
    if (!message || depth > 8) {
        out += message ? "null" : "{}";
        return;
    }
    out += '{';
    bool first = true;
    for (const auto& [key, value] : *message) {
        if (!first)
            out += ',';
        first = false;
        AnalyticsJson::AppendString(out, key);
        out += ':';
        AppendValue(out, value, depth);
    }
    out += '}';
}
} // namespace

void AnalyticsJson::AppendString(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

std::string AnalyticsJson::Encode(const AnalyticsMessage* message) {
    std::string out;
    AppendMessage(out, message, 0);
    return out;
}

} // namespace Tarnvale::Services::Analytics
