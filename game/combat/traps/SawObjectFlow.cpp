/*
 * Gives the pulsing trap a line-cast shape. The base class owns the timing, config and damage; it
 * calls MakeQuery during init, before the first Pulse, so the provider exists by the time a pulse
 * uses it.
 */
#include "game/combat/traps/SawObjectFlow.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/interaction/hits/LineCastProvider.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<SawObjectFlow>& SawObjectFlow::Fields() {
    static const Engine::FieldList<SawObjectFlow> fields =
        Engine::FieldList<SawObjectFlow>("SawObjectFlow").Base(PulseTrapFlow::Fields()).Field("_width", &SawObjectFlow::_width);
    return fields;
}

SawObjectFlow::SawObjectFlow() = default;

// The provider isn't copied: each saw makes its own at init.
SawObjectFlow::SawObjectFlow(const SawObjectFlow& other) : PulseTrapFlow(other), _width(other._width) {}

SawObjectFlow::~SawObjectFlow() = default;

void SawObjectFlow::MakeQuery(Engine::PhysicsScene& physics) {
    _lineCastProvider = std::make_unique<Interaction::LineCastProvider>(physics);
}

void SawObjectFlow::Pulse() {
    // The whole transform goes in, read afresh on each pulse.
    Hit(_lineCastProvider->CalcHits<WeaponAttackTarget>(*GetTransform(), _radius, _width, WeaponAttackTarget::Layer, false));
}

} // namespace Tarnvale::Gameplay::Combat
