/*
 * Lets the player start each init at full health.
 */
#include "game/combat/health/PlayerHealth.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<PlayerHealth>& PlayerHealth::Fields() {
    static const Engine::FieldList<PlayerHealth> fields =
        Engine::FieldList<PlayerHealth>("PlayerHealth").Base(Health::Fields());
    return fields;
}

void PlayerHealth::OnInit() {
    Health::OnInit();
    // Must follow the base init, which loads the health; the maximum then replaces the loaded
    // value.
    HealthProp().SetValue(MaxHealth());
}

} // namespace Tarnvale::Gameplay::Combat
