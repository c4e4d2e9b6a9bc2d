/*
 * Describes the boosters' saved members as field lists that pair a save name with a member
 * pointer. Each Fields() builds its list on the first call and returns the same object from then
 * on, so callers may hold the reference while the program runs. A new member takes part in saving
 * only once it is added to its class's list.
 */
#include "game/persistence/catalogue/BoosterPersistentComponents.h"

#include "engine/reflect/FieldList.h"
#include "game/persistence/OptionalFieldCodec.h"

namespace Tarnvale::Persistence {

using Engine::FieldFlag;
using Engine::FieldList;
using Engine::SaveAs;

const FieldList<DamageBoosterPersistentComponent>& DamageBoosterPersistentComponent::Fields() {
    using C = DamageBoosterPersistentComponent;
    // The strings do not follow the C++ names: renaming a member leaves the saved name alone,
    // while editing a string changes it.
    static const FieldList<C> fields = FieldList<C>("DamageBoosterPersistentComponent")
                                           .Field("IsFirstDamageBoost", &C::IsFirstDamageBoost, FieldFlag::Public)
                                           .Field("ItWasStarting", &C::ItWasStarting, FieldFlag::Public)
                                           .Field("StartBoostShowTime", &C::StartBoostShowTime, FieldFlag::Public)
                                           .Field("StartBoostActiveTime", &C::StartBoostActiveTime, FieldFlag::Public);
    return fields;
}

const FieldList<ShieldBoosterPersistentComponent>& ShieldBoosterPersistentComponent::Fields() {
    using C = ShieldBoosterPersistentComponent;
    static const FieldList<C> fields =
        FieldList<C>("ShieldBoosterPersistentComponent").Field("IsFirstTime", &C::IsFirstTime, FieldFlag::Public);
    return fields;
}

const FieldList<SpeedUpBoosterPersistentComponent>& SpeedUpBoosterPersistentComponent::Fields() {
    using C = SpeedUpBoosterPersistentComponent;
    // The shield booster's list has an "IsFirstTime" too; the lists belong to separate classes, so
    // the names do not clash.
    static const FieldList<C> fields = FieldList<C>("SpeedUpBoosterPersistentComponent")
                                           .Field("IsFirstTime", &C::IsFirstTime, FieldFlag::Public)
                                           .Field("ActiveTime", &C::ActiveTime, FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Persistence
