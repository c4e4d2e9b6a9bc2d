/*
 * Wraps another analytics service and logs each call before passing it on with the same arguments.
 * Readable and ReadableValue call each other, so a message nested in a message is written out in
 * full at its place.
 */
#include "game/services/analytics/LogAnalyticsServiceDecorator.h"

#include "game/core/utils/logging/TypeTaggedLogger.h"

namespace Tarnvale::Services::Analytics {

namespace {
// Picks the text by the type held in the variant. The choice is made at compile time because
// std::to_string accepts neither strings nor message pointers; bool has its own branch since
// to_string would print 1 or 0.
std::string ReadableValue(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& item) -> std::string {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>)
                return "null";
            else if constexpr (std::is_same_v<T, bool>)
                return item ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::string>)
                return item;
            else if constexpr (std::is_same_v<T, const AnalyticsMessage*>)
                return item ? LogAnalyticsServiceDecorator::Readable(item) : "null";
            else
                return std::to_string(item);
        },
        value.Value);
}
} // namespace

LogAnalyticsServiceDecorator::LogAnalyticsServiceDecorator(std::shared_ptr<IAnalyticsService> analyticsService)
    : _analyticsService(std::move(analyticsService)) {}

std::string LogAnalyticsServiceDecorator::Readable(const AnalyticsMessage* message) {
    // A missing top-level message gives an empty text, whereas a null nested one is caught in
    // ReadableValue and prints "null".
    if (!message)
        return "";
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : *message) {
        // The separator goes before each pair but the first, so an empty message gives "{}".
        if (!first)
            text += ", ";
        first = false;
        text += key + " : " + ReadableValue(value);
    }
    return text + "}";
}

void LogAnalyticsServiceDecorator::ReportEvent(const std::string& key, const AnalyticsMessage* message) {
    Utils::TypeTaggedLogger::SelfLog<LogAnalyticsServiceDecorator>(key + " -> " + Readable(message));
    _analyticsService->ReportEvent(key, message);
}

void LogAnalyticsServiceDecorator::SendEventsBuffer() {
    Utils::TypeTaggedLogger::SelfLog<LogAnalyticsServiceDecorator>("SendEventsBuffer");
    _analyticsService->SendEventsBuffer();
}

} // namespace Tarnvale::Services::Analytics
