#pragma once

#include <string>

#include "engine/core/Exceptions.h"

namespace Engine {

/// A value handed in as a type it is not.
class InvalidCastException : public Exception {
public:
    explicit InvalidCastException(const std::string& message) : Exception(message) {}
};

} // namespace Engine
