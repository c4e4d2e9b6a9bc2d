#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {
class DiContainer;
}

namespace Tarnvale::Utils {

/// Named views of game state that no saved value shows, for scripted runs (`{"probe": NAME}`).
/// A game folder registers its own at start-up; a probe reads the running level's scope (null
/// while no level runs) and answers none when it has no value now. Main thread only.
class ScriptProbes {
public:
    using Probe = std::function<std::optional<nlohmann::json>(Engine::DiContainer* level)>;

    /// Adds or replaces the probe of that name.
    static void Register(std::string name, Probe probe);
    static void Unregister(std::string_view name);
    /// The probe's value; none for a name nobody registered.
    static std::optional<nlohmann::json> Read(std::string_view name, Engine::DiContainer* level);
};

} // namespace Tarnvale::Utils
