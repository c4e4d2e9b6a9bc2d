#pragma once

#include <string>

#include "engine/core/Exceptions.h"

namespace Engine {

/// A container could not build what was asked: a missing or ambiguous binding, a cycle, or a
/// constructor that threw. The message names the type asked for and the type that needed it.
class ResolveException : public InvalidOperationException {
public:
    explicit ResolveException(const std::string& message) : InvalidOperationException(message) {}
};

} // namespace Engine
