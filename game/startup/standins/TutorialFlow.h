#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/expeditions/IExpeditionLevels.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Standins {

/// Least form of the guided progression's runner: a world object with the id of its saved step
/// position and no steps, so an expedition's clearing finds what to reset.
class TutorialFlow : public World::WorldObjectFlow, public Gameplay::Expeditions::IExpeditionTutorialFlow {
public:
    TutorialFlow() = default;
    TutorialFlow(const TutorialFlow&) = default;

    const Persistence::PersistenceId* TutorialPersistenceId() const override { return TryGetId(); }

    static const Engine::FieldList<TutorialFlow>& Fields();
};

} // namespace Tarnvale::Standins
