#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/combat/traps/PulseTrapFlow.h"

namespace Tarnvale::Gameplay::Interaction {
class LineCastProvider;
}

namespace Tarnvale::Gameplay::Combat {

/// A saw: a pulsing hazard over the strip `_radius` ahead of it and `_width` wide.
class SawObjectFlow : public PulseTrapFlow {
public:
    SawObjectFlow();
    SawObjectFlow(const SawObjectFlow& other);
    ~SawObjectFlow() override;

    void SetWidth(float width) { _width = width; }

    static const Engine::FieldList<SawObjectFlow>& Fields();

protected:
    void MakeQuery(Engine::PhysicsScene& physics) override;
    void Pulse() override;

private:
    float _width = 0.5f;
    std::unique_ptr<Interaction::LineCastProvider> _lineCastProvider;
};

} // namespace Tarnvale::Gameplay::Combat
