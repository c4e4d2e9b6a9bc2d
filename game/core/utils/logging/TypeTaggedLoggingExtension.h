#pragma once

#include <string_view>

#include "game/core/utils/logging/TypeTaggedLogger.h"

namespace Tarnvale::Utils::TypeTaggedLoggingExtension {

/// `caller` only names the tag by its static type; it is never read, so a null pointer is fine.
template <typename T>
void SelfLog(const T& /*caller*/, std::string_view message) {
    TypeTaggedLogger::SelfLog<T>(message);
}

template <typename T>
void SelfLogWarning(const T& /*caller*/, std::string_view message) {
    TypeTaggedLogger::SelfLogWarning<T>(message);
}

template <typename T>
void SelfLogError(const T& /*caller*/, std::string_view message) {
    TypeTaggedLogger::SelfLogError<T>(message);
}

} // namespace Tarnvale::Utils::TypeTaggedLoggingExtension
