/*
 * Builds the field lists of the three booster argument types, pairing each listed member with a
 * name. Each list is a function-local static, made on the first call and returned by reference, so
 * its callers share one instance.
 */
#include "game/buildings/boosters/BoosterArgs.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<DamageBoosterArgs>& DamageBoosterArgs::Fields() {
    using A = DamageBoosterArgs;
    // The string is separate from the member pointer, so renaming the member alone leaves the
    // listed name as it was.
    static const Engine::FieldList<A> fields = Engine::FieldList<A>("DamageBoosterArgs")
                                                   .Field("BoosterId", &A::BoosterId)
                                                   .Field("WeaponTypeId", &A::WeaponTypeId)
                                                   .Field("ConfigId", &A::ConfigId);
    return fields;
}

const Engine::FieldList<SpeedUpBoosterArgs>& SpeedUpBoosterArgs::Fields() {
    using A = SpeedUpBoosterArgs;
    static const Engine::FieldList<A> fields =
        Engine::FieldList<A>("SpeedUpBoosterArgs").Field("BoosterId", &A::BoosterId).Field("ConfigId", &A::ConfigId);
    return fields;
}

const Engine::FieldList<ShieldBoosterArgs>& ShieldBoosterArgs::Fields() {
    using A = ShieldBoosterArgs;
    static const Engine::FieldList<A> fields =
        Engine::FieldList<A>("ShieldBoosterArgs").Field("BoosterId", &A::BoosterId).Field("ConfigId", &A::ConfigId);
    return fields;
}

} // namespace Tarnvale::Gameplay::Buildings
