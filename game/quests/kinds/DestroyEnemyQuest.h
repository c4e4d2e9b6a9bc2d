#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/quests/kinds/DestroyQuest.h"

namespace Tarnvale::Gameplay::Quests {

/// Counts enemy deaths only; its go button points at the nearest enemy, whatever the weapon's
/// level, though it still needs a player weapon of `_weaponTypeId`.
class DestroyEnemyQuest : public DestroyQuest {
public:
    DestroyEnemyQuest() = default;
    DestroyEnemyQuest(const DestroyEnemyQuest& other) = default;

    World::WorldObjectFlow* GetNearestObject(const Engine::Transform& target, int weaponLevel) override;
    static const Engine::FieldList<DestroyEnemyQuest>& Fields();

protected:
    void SubscribeCounting(const QuestId& id) override;
};

} // namespace Tarnvale::Gameplay::Quests
