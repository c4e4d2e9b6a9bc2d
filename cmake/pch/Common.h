// The heaviest headers that most translation units include, parsed once per build instead of
// once per file (cmake/TarnModules.cmake). Only system and library headers: a change to one of
// the game's own headers must not rebuild everything.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
