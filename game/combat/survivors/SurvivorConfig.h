#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Tarnvale::Gameplay::Combat {

/// A survivor's three lines, from its config record or from the JSON of its localized text.
struct SurvivorConfig {
    /// Shown while the survivor waits.
    std::string StartText;
    /// Shown when the player comes but the survivor's condition does not hold yet.
    std::string TargetText;
    /// Shown after the unlock.
    std::string EndText;
};

/// Reads the record; a member that is not a text throws a FormatException naming it.
void FromConfigJson(const nlohmann::json& record, SurvivorConfig& config);

} // namespace Tarnvale::Gameplay::Combat
