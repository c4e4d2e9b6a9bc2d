/*
 * Builds the reward list once the object's position and attack target are known. Init hands the
 * position to Begin, which copies the view's own rewards; only when there are none does Init fall
 * back to the target's reward names, pairing each with the same amount.
 */
#include "game/offers/OneTimeWorldObjectView.h"

#include <string>

#include "engine/reflect/FieldList.h"
#include "game/combat/targets/WeaponAttackTarget.h"

namespace Tarnvale::Gameplay::OneTimeResource::WorldObject {

const Engine::FieldList<OneTimeWorldObjectView>& OneTimeWorldObjectView::Fields() {
    using V = OneTimeWorldObjectView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("OneTimeWorldObjectView")
                                                   .Field("OneTimeResourceActive", &V::_oneTimeResourceActive)
                                                   .Field("Offset", &V::_offset)
                                                   .Field("Amount", &V::_amount)
                                                   .Field("OverrideRewards", &V::_overrideRewards)
                                                   .Field("_color", &V::_color);
    return fields;
}

bool OneTimeWorldObjectView::Begin(const glm::vec3& position) {
    _isInited = true;
    _position = position;
    // Emplacing first discards any earlier list, so a second run doesn't append duplicates, and it
    // leaves Rewards() non-null but empty when no reward is found.
    _rewards.emplace();
    for (const auto& reward : _overrideRewards)
        _rewards->push_back({reward.Name, reward.Amount});
    return !_overrideRewards.empty();
}

void OneTimeWorldObjectView::Init(const glm::vec3& position, World::IWeaponAttackTarget& target) {
    // The active check must come first: it short-circuits Begin, which would otherwise mark the
    // position as valid for an inactive view.
    if (!_oneTimeResourceActive || Begin(position))
        return;
    auto* attackTarget = dynamic_cast<Combat::WeaponAttackTarget*>(&target);
    const std::vector<std::string>* names = attackTarget ? attackTarget->GetRewardNames() : nullptr;
    if (!names)
        return;
    for (const auto& name : *names)
        _rewards->push_back({name, _amount});
}

} // namespace Tarnvale::Gameplay::OneTimeResource::WorldObject
