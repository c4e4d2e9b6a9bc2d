#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Tarnvale::Gameplay::Combat {

/// The config record of a health ("Health": the maximum of every object that names the id).
struct HealthConfig {
    float Health = 0;
};

void FromConfigJson(const nlohmann::json& record, HealthConfig& config);

} // namespace Tarnvale::Gameplay::Combat
