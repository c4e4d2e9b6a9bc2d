#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/combat/traps/PulseTrapFlow.h"

namespace Tarnvale::Gameplay::Interaction {
class SphereCastProvider;
}

namespace Tarnvale::Gameplay::Combat {

/// A spike trap: a pulsing hazard over everything within `_radius` of the trap.
class SpikeTrapFlow : public PulseTrapFlow {
public:
    SpikeTrapFlow();
    SpikeTrapFlow(const SpikeTrapFlow& other);
    ~SpikeTrapFlow() override;

    static const Engine::FieldList<SpikeTrapFlow>& Fields();

protected:
    void MakeQuery(Engine::PhysicsScene& physics) override;
    void Pulse() override;

private:
    std::unique_ptr<Interaction::SphereCastProvider> _sphereCastProvider;
};

} // namespace Tarnvale::Gameplay::Combat
