#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

/// One consumable an offer may give: its catalogue name and the amount the asker needs.
struct OneTimeResourceReward {
    std::string Name;
    int Amount = 0;

    static const Engine::FieldList<OneTimeResourceReward>& Fields();
    bool operator==(const OneTimeResourceReward&) const = default;
};

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
