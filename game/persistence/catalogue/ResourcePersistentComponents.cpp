/*
 * Describes the saved fields of one-time resources, the temporary weapon and the temporary
 * turrets. Two of the lists belong to plain records, ResourceRVPersistent and
 * WorldObjectResourceRV, which are the elements of the vectors in the two resource components. A
 * saved resource component therefore relies on two lists, its own and that of its records. Each
 * list is built once, on the first call to its Fields().
 */
#include "game/persistence/catalogue/ResourcePersistentComponents.h"

#include "engine/reflect/FieldList.h"
#include "game/persistence/OptionalFieldCodec.h"

namespace Tarnvale::Persistence {

using Engine::FieldFlag;
using Engine::FieldList;
using Engine::SaveAs;

const FieldList<ResourceRVPersistent>& ResourceRVPersistent::Fields() {
    using C = ResourceRVPersistent;
    // The position is saved as three separate floats, which GetPosition() joins into a vector.
    // Amount and FieldAmount are both saved whatever SetValueFromField says, so neither is lost
    // when the flag changes.
    static const FieldList<C> fields = FieldList<C>("ResourceRVPersistent")
                                           .Field("Id", &C::Id, FieldFlag::Public)
                                           .Field("MissionId", &C::MissionId, FieldFlag::Public)
                                           .Field("Name", &C::Name, FieldFlag::Public)
                                           .Field("Amount", &C::Amount, FieldFlag::Public)
                                           .Field("SetValueFromField", &C::SetValueFromField, FieldFlag::Public)
                                           .Field("FieldAmount", &C::FieldAmount, FieldFlag::Public)
                                           .Field("PositionX", &C::PositionX, FieldFlag::Public)
                                           .Field("PositionY", &C::PositionY, FieldFlag::Public)
                                           .Field("PositionZ", &C::PositionZ, FieldFlag::Public);
    return fields;
}

const FieldList<ResourcePersistentComponent>& ResourcePersistentComponent::Fields() {
    using C = ResourcePersistentComponent;
    // The component has one field, and the optional keeps "not set" apart from a vector that is
    // set but empty.
    static const FieldList<C> fields =
        FieldList<C>("ResourcePersistentComponent").Field("ResourceRVs", &C::ResourceRVs, FieldFlag::Public);
    return fields;
}

const FieldList<WorldObjectResourceRV>& WorldObjectResourceRV::Fields() {
    using C = WorldObjectResourceRV;
    // Pickupped is stored beside Amount, so a resource can be marked as taken while its amount
    // stays on record.
    static const FieldList<C> fields = FieldList<C>("WorldObjectResourceRV")
                                           .Field("Guid", &C::Guid, FieldFlag::Public)
                                           .Field("Name", &C::Name, FieldFlag::Public)
                                           .Field("Amount", &C::Amount, FieldFlag::Public)
                                           .Field("Pickupped", &C::Pickupped, FieldFlag::Public);
    return fields;
}

const FieldList<ResourceWorldObjectPersistentComponent>& ResourceWorldObjectPersistentComponent::Fields() {
    using C = ResourceWorldObjectPersistentComponent;
    static const FieldList<C> fields =
        FieldList<C>("ResourceWorldObjectPersistentComponent").Field("Resources", &C::Resources, FieldFlag::Public);
    return fields;
}

const FieldList<OneTimeWeaponPersistentComponent>& OneTimeWeaponPersistentComponent::Fields() {
    using C = OneTimeWeaponPersistentComponent;
    // WorldObjectIdHash is an int and TimeLeft a float, so the weapon's object is kept as a number
    // and not as its id text.
    static const FieldList<C> fields = FieldList<C>("OneTimeWeaponPersistentComponent")
                                           .Field("IsFirstTime", &C::IsFirstTime, FieldFlag::Public)
                                           .Field("WorldObjectIdHash", &C::WorldObjectIdHash, FieldFlag::Public)
                                           .Field("TimeLeft", &C::TimeLeft, FieldFlag::Public);
    return fields;
}

const FieldList<TurretPersistentComponent>& TurretPersistentComponent::Fields() {
    using C = TurretPersistentComponent;
    // Turrets that is set but empty still counts as set, so ShouldSerialize() returns true for it;
    // resetting the optional is what keeps the component from being written.
    static const FieldList<C> fields =
        FieldList<C>("TurretPersistentComponent").Field("Turrets", &C::Turrets, FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Persistence
