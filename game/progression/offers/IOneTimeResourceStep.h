#pragma once

#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "game/progression/offers/MissionType.h"
#include "game/progression/offers/OneTimeResourceReward.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

/// What a step tells the one-time offers while it runs. Read on the main thread by the offers
/// from the runner's current step.
class IOneTimeResourceStep {
public:
    virtual ~IOneTimeResourceStep() = default;
    /// Whether the step wants an offer now.
    virtual bool OneTimeResourceActive() const = 0;
    /// The consumables the step needs, in its order; null until the step has worked them out.
    virtual const std::vector<OneTimeResourceReward>* Rewards() const = 0;
    /// Where the offer stands: (true, point), or (false, _) for at the player.
    virtual std::pair<bool, glm::vec3> Position() const = 0;
    virtual Consumable::MissionType GetMissionType() const = 0;
};

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
