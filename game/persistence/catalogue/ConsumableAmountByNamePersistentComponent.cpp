/*
 * Ties the saved name "Amount" to the map of amounts by consumable name, in one field list that is
 * built on the first call and shared by later ones.
 */
#include "game/persistence/catalogue/ConsumableAmountByNamePersistentComponent.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Persistence {

const Engine::FieldList<ConsumableAmountByNamePersistentComponent>&
ConsumableAmountByNamePersistentComponent::Fields() {
    using C = ConsumableAmountByNamePersistentComponent;
    static const Engine::FieldList<C> fields = Engine::FieldList<C>("ConsumableAmountByNamePersistentComponent")
                                                   .Field("Amount", &C::Amount, Engine::FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Persistence
