#include "game/combat/health/Die.h"

#include "engine/reflect/FieldList.h"
#include "game/combat/health/Health.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<Die>& Die::Fields() {
    static const Engine::FieldList<Die> fields = Engine::FieldList<Die>("Die").Field("_health", &Die::_health);
    return fields;
}

void Die::OnInit() {
    if (!_health)
        _health = GetFlow()->Get<Health>();
}

bool Die::IsDying() const { return _health && _health->HealthProp().Value() <= 0; }

} // namespace Tarnvale::Gameplay::Combat
