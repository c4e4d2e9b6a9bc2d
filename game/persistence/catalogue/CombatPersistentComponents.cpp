#include "game/persistence/catalogue/CombatPersistentComponents.h"

#include "engine/reflect/FieldList.h"
#include "game/persistence/OptionalFieldCodec.h"

namespace Tarnvale::Persistence {

using Engine::FieldFlag;
using Engine::FieldList;
using Engine::SaveAs;

const FieldList<SurvivorPersistentComponent>& SurvivorPersistentComponent::Fields() {
    using C = SurvivorPersistentComponent;
    static const FieldList<C> fields =
        FieldList<C>("SurvivorPersistentComponent").Field("IsUnlocked", &C::IsUnlocked, FieldFlag::Public);
    return fields;
}

const FieldList<HealthPersistentComponent>& HealthPersistentComponent::Fields() {
    using C = HealthPersistentComponent;
    static const FieldList<C> fields = FieldList<C>("HealthPersistentComponent")
                                           .Field("_health", &C::_health, SaveAs{"V"})
                                           .Field("ShieldPoints", &C::ShieldPoints, FieldFlag::Public)
                                           .Field("MaxShield", &C::MaxShield, FieldFlag::Public)
                                           .Field("MaxHealth", &C::MaxHealth, FieldFlag::Public | FieldFlag::NotSaved);
    return fields;
}

const FieldList<WeaponsPersistentComponent>& WeaponsPersistentComponent::Fields() {
    using C = WeaponsPersistentComponent;
    static const FieldList<C> fields =
        FieldList<C>("WeaponsPersistentComponent").Field("Weapons", &C::Weapons, FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Persistence
