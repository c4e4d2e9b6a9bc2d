#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Interaction {

/// A world object that can carry a one-time resource offer: when it runs, an active offer view
/// on it (World::IOneTimeWorldObjectView) is initialised with the object's world position and its
/// attack target (World::IWeaponAttackTarget), when it has one. The run then ends at once.
class WorldObjectResourceFlow : public World::WorldObjectFlow {
public:
    WorldObjectResourceFlow() = default;
    WorldObjectResourceFlow(const WorldObjectResourceFlow& other) = default;

    static const Engine::FieldList<WorldObjectResourceFlow>& Fields();

protected:
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
};

} // namespace Tarnvale::Gameplay::Interaction
