#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

/// One named value handed to an SDK with an event: text, whole number or real number.
using SdkParameter = std::variant<std::string, int, double>;
/// Named values in the order they were added.
using SdkParameters = std::vector<std::pair<std::string, SdkParameter>>;

} // namespace Engine
