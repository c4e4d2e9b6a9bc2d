#include "game/persistence/catalogue/CombatPersistentComponents.h"

#include <limits>
#include <string>

#include "engine/reflect/FieldList.h"
#include "game/persistence/OptionalFieldCodec.h"

namespace Tarnvale::Persistence {

namespace {
/// The health record's floats: a number reads as itself, the texts the save writer uses for the
/// non-finite values read as those, and anything else as not-a-number. The health component
/// then starts such a record anew with a warning, instead of the reader dropping the object.
struct TolerantFloatCodec {
    static constexpr Engine::FieldKind Kind = Engine::FieldKind::Float;
    static void Read(float& out, const Engine::Json& j, Engine::ReadContext&) {
        if (j.is_number()) {
            // A number past the float range is infinite, not a conversion left to the compiler.
            const double value = j.get<double>();
            constexpr double kMax = std::numeric_limits<float>::max();
            out = value > kMax    ? std::numeric_limits<float>::infinity()
                  : value < -kMax ? -std::numeric_limits<float>::infinity()
                                  : static_cast<float>(value);
        } else if (j.is_string() && j.get_ref<const std::string&>() == "Infinity") {
            out = std::numeric_limits<float>::infinity();
        } else if (j.is_string() && j.get_ref<const std::string&>() == "-Infinity") {
            out = -std::numeric_limits<float>::infinity();
        } else {
            out = std::numeric_limits<float>::quiet_NaN();
        }
    }
    static void Write(const float& v, Engine::Json& j) { Engine::Codec<float>::Write(v, j); }
};
} // namespace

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
                                           .FieldWith<TolerantFloatCodec>("_health", &C::_health, SaveAs{"V"})
                                           .FieldWith<TolerantFloatCodec>("ShieldPoints", &C::ShieldPoints, FieldFlag::Public)
                                           .FieldWith<TolerantFloatCodec>("MaxShield", &C::MaxShield, FieldFlag::Public)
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
