#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "game/progression/CollectOneTimeResource.h"
#include "game/progression/SubTaskOverrideView.h"
#include "game/progression/offers/IOneTimeResourceOverride.h"
#include "game/progression/offers/IOneTimeResourceStep.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Tutorial {

/// What a building step tells the one-time offers: its authored offer block and the rewards and
/// place its routine works out. Rewards and Position stay set after the step ends.
class StepOneTimeOffer : public OneTimeResource::Consumable::IOneTimeResourceStep,
                         public OneTimeResource::Consumable::IOneTimeResourceOverride {
public:
    explicit StepOneTimeOffer(OneTimeResource::Consumable::MissionType missionType) : _missionType(missionType) {}

    bool OneTimeResourceActive() const override { return _collectOneTimeResource.OneTimeResourceActive; }
    const std::vector<OneTimeResource::Consumable::OneTimeResourceReward>* Rewards() const override {
        return _rewards ? &*_rewards : nullptr;
    }
    std::pair<bool, glm::vec3> Position() const override { return _position; }
    OneTimeResource::Consumable::MissionType GetMissionType() const override { return _missionType; }
    bool SetValueFromField() const override { return _collectOneTimeResource.SetValueFromField; }
    int FieldAmount() const override { return _collectOneTimeResource.FieldAmount; }

    /// Authoring, for objects built by code.
    void SetCollectOneTimeResource(CollectOneTimeResource value) { _collectOneTimeResource = std::move(value); }

protected:
    /// The offer stands at the marker the block names, else at the target; a marker that is not
    /// there is logged and the target taken.
    void PlaceOffer(const World::WorldObjectsService* world, const std::string& stepName, Engine::Transform* target);
    void SetRewards(std::vector<OneTimeResource::Consumable::OneTimeResourceReward> rewards) { _rewards = std::move(rewards); }

    CollectOneTimeResource _collectOneTimeResource;
    std::vector<SubTaskOverrideView> _subTaskOverrideViews;

private:
    OneTimeResource::Consumable::MissionType _missionType;
    std::optional<std::vector<OneTimeResource::Consumable::OneTimeResourceReward>> _rewards;
    std::pair<bool, glm::vec3> _position{false, glm::vec3(0.0f)};
};

} // namespace Tarnvale::Gameplay::Tutorial
