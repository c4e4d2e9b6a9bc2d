/*
 * Gives the pulsing trap a sphere shape around its own position. The base class decides when to
 * pulse and deals the damage; its init calls MakeQuery before the first Pulse, which needs the
 * provider made there.
 */
#include "game/combat/traps/SpikeTrapFlow.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/interaction/hits/SphereCastProvider.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<SpikeTrapFlow>& SpikeTrapFlow::Fields() {
    static const Engine::FieldList<SpikeTrapFlow> fields =
        Engine::FieldList<SpikeTrapFlow>("SpikeTrapFlow").Base(PulseTrapFlow::Fields());
    return fields;
}

SpikeTrapFlow::SpikeTrapFlow() = default;

SpikeTrapFlow::SpikeTrapFlow(const SpikeTrapFlow& other) : PulseTrapFlow(other) {}

SpikeTrapFlow::~SpikeTrapFlow() = default;

void SpikeTrapFlow::MakeQuery(Engine::PhysicsScene& physics) {
    _sphereCastProvider = std::make_unique<Interaction::SphereCastProvider>(physics);
}

void SpikeTrapFlow::Pulse() {
    // The position is read on each pulse, so a trap that has moved hits where it is now.
    Hit(_sphereCastProvider->CalcHits<WeaponAttackTarget>(GetTransform()->Position(), _radius, WeaponAttackTarget::Layer, false));
}

} // namespace Tarnvale::Gameplay::Combat
