#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "game/progression/offers/IOneTimeResourceStep.h"
#include "game/progression/offers/OneTimeResourceReward.h"
#include "game/world/IOneTimeWorldObjectView.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::OneTimeResource::WorldObject {

/// The one-time resource a breakable object leaves when destroyed: whether it carries one, what
/// (its own rewards, or its attack target's reward names at `Amount` each) and where the pickup
/// lands (`Offset` from the object). Its flow fills the rewards when it runs; until then, and for
/// an inactive view, it offers nothing. Main thread.
class OneTimeWorldObjectView : public World::WorldObjectComponentBase,
                               public World::IOneTimeWorldObjectView,
                               public Consumable::IOneTimeResourceStep {
public:
    static constexpr glm::vec4 kDefaultColor{1.0f, 0.0f, 0.0f, 1.0f};

    OneTimeWorldObjectView() = default;
    OneTimeWorldObjectView(const OneTimeWorldObjectView&) = default;

    void Init(const glm::vec3& position, World::IWeaponAttackTarget& target) override;

    bool OneTimeResourceActive() const override { return _oneTimeResourceActive; }
    const std::vector<Consumable::OneTimeResourceReward>* Rewards() const override { return _rewards ? &*_rewards : nullptr; }
    std::pair<bool, glm::vec3> Position() const override { return {_isInited, _position + _offset}; }
    Consumable::MissionType GetMissionType() const override { return Consumable::MissionType::WorldObject; }

    const glm::vec4& Color() const { return _color; }
    /// Authoring, for objects built by code.
    void Set(bool active, const glm::vec3& offset, int amount, std::vector<Consumable::OneTimeResourceReward> overrides = {}) {
        _oneTimeResourceActive = active;
        _offset = offset;
        _amount = amount;
        _overrideRewards = std::move(overrides);
    }

    static const Engine::FieldList<OneTimeWorldObjectView>& Fields();

private:
    /// Starts the rewards; true when the view's own rewards filled them.
    bool Begin(const glm::vec3& position);

    bool _oneTimeResourceActive = false;
    glm::vec3 _offset{0.0f};
    int _amount = 0;
    std::vector<Consumable::OneTimeResourceReward> _overrideRewards;
    glm::vec4 _color = kDefaultColor;

    std::optional<std::vector<Consumable::OneTimeResourceReward>> _rewards;
    glm::vec3 _position{0.0f};
    bool _isInited = false;
};

} // namespace Tarnvale::Gameplay::OneTimeResource::WorldObject
