/*
 * Describes the saved members of the buildings' components and of the single trade nested in one
 * of them. Each list is built once, on the first Fields() call, and shared afterwards. Reactive
 * properties are listed like plain members, and the included reactive codec lets their values be
 * saved in place of the property objects.
 */
#include "game/persistence/catalogue/BuildingPersistentComponents.h"

#include "engine/reflect/FieldList.h"
#include "game/persistence/OptionalFieldCodec.h"
#include "game/persistence/catalogue/ReactivePropertyFieldCodec.h"

namespace Tarnvale::Persistence {

using Engine::FieldFlag;
using Engine::FieldList;
using Engine::SaveAs;

const FieldList<CollectorBuildingPersistentComponent>& CollectorBuildingPersistentComponent::Fields() {
    using C = CollectorBuildingPersistentComponent;
    // The private properties can be named here because Fields() is a member of the class; SaveAs
    // keeps the underscore names out of the save.
    static const FieldList<C> fields = FieldList<C>("CollectorBuildingPersistentComponent")
                                           .Field("_state", &C::_state, SaveAs{"State"})
                                           .Field("StartTime", &C::StartTime, FieldFlag::Public)
                                           .Field("_currentWorkTime", &C::_currentWorkTime, SaveAs{"CurrentWorkTime"});
    return fields;
}

const FieldList<TradePersistent>& TradePersistent::Fields() {
    using C = TradePersistent;
    // TimeLeft is left out on purpose, being run-time only; "State" is given directly as the field
    // name although the member is _state.
    static const FieldList<C> fields = FieldList<C>("TradePersistent")
                                           .Field("Name", &C::Name, FieldFlag::Public)
                                           .Field("State", &C::_state, FieldFlag::Public)
                                           .Field("StartTime", &C::StartTime, FieldFlag::Public)
                                           .Field("OneTimeComplete", &C::OneTimeComplete, FieldFlag::Public)
                                           .Field("TutorialUnlocked", &C::TutorialUnlocked, FieldFlag::Public);
    return fields;
}

const FieldList<TradePersistentComponent>& TradePersistentComponent::Fields() {
    using C = TradePersistentComponent;
    // The list is optional, so a null one (never set) stays distinct from one that is set but
    // empty.
    static const FieldList<C> fields = FieldList<C>("TradePersistentComponent")
                                           .Field("TradePersistentList", &C::TradePersistentList, FieldFlag::Public);
    return fields;
}

const FieldList<UnlockBuildingConsumablesPersistentComponent>& UnlockBuildingConsumablesPersistentComponent::Fields() {
    using C = UnlockBuildingConsumablesPersistentComponent;
    // Amounts are matched to price rows by position, so reordering the rows would assign a saved
    // amount to another price.
    static const FieldList<C> fields =
        FieldList<C>("UnlockBuildingConsumablesPersistentComponent").Field("Amounts", &C::Amounts, FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Persistence
